package com.tessaroc.sdk.morva3d.core;

/** The SDK's core as far as its install: it answers on a thread of its own, as the real one does. */
public class QevSdkWrapper {
  private static QevSDKMorvaCallBack delegate;

  public static void setDelegate(QevSDKMorvaCallBack next) { delegate = next; }

  public static void install(String unused) throws InterruptedException {
    QevSDKMorvaCallBack listener = delegate;
    Thread thread = new Thread(() -> listener.onCommonResult(
        "{\"callback_function_name\": \"OnSdkInstallError\","
        + " \"error\": \"{\\\"errorCode\\\": 7, \\\"extra\\\": \\\"\u00e9t\u00e9\\\"}\"}"));
    thread.start();
    thread.join();
  }
}
