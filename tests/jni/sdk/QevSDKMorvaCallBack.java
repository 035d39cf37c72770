package com.tessaroc.sdk.morva3d.core;

public interface QevSDKMorvaCallBack {
  void onCommonResult(String result);
}
