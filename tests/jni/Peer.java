public class Peer {
  public interface Listener {
    void hear(String text);
  }

  public static String describe() { return "nothing"; }
  public static String describe(int value) { return "int " + value; }
  public static String describe(long value) { return "long " + value; }
  public static String describe(boolean flag, double real, String text) {
    return flag + " " + real + " " + (text == null ? "null" : text.codePointCount(0, text.length()) + " " + text);
  }

  public static boolean yes() { return true; }
  public static int small() { return -7; }
  public static long large() { return 1L << 40; }
  public static double half() { return 0.5; }
  public static String none() { return null; }
  public static void fail() { throw new IllegalStateException("a secret"); }

  public static Peer make() { return new Peer(); }
  public boolean is(Peer other) { return this == other; }

  private static Listener listener;
  public static void listen(Listener next) { listener = next; }
  public static void tellFromThread(String text) throws InterruptedException {
    Thread thread = new Thread(() -> listener.hear(text));
    thread.start();
    thread.join();
  }
}
