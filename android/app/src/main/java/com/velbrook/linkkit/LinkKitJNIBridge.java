package com.velbrook.linkkit;

/**
 * The class the game calls through JNI: one static method per SDK call, with the names and
 * argument types the game uses (strings and ints). Each forwards to the installed
 * {@link LinkKitSdk}; without one, queries answer no or "" and calls are dropped.
 *
 * The SDK answers with {@link #sendCallback(String, String)}: the game queues the answer and
 * delivers it on its main thread in the next frame.
 */
public final class LinkKitJNIBridge {
    private static volatile LinkKitSdk sdk;

    private LinkKitJNIBridge() {}

    /** Installs the SDK (the activity does this before the game starts). */
    public static void install(LinkKitSdk implementation) {
        sdk = implementation;
    }

    /** Installs the SDK named by its class, which needs a public constructor without arguments. */
    public static void installByName(String className) throws ReflectiveOperationException {
        Class<?> type = Class.forName(className);
        install(type.asSubclass(LinkKitSdk.class).getDeclaredConstructor().newInstance());
    }

    public static LinkKitSdk installed() {
        return sdk;
    }

    /** An answer for the game's "NativeCallBack" receiver; safe from any thread. */
    public static void sendCallback(String name, String arg) {
        nativeCallback(name, arg == null ? "" : arg);
    }

    // Registered by the game when it opens this class.
    private static native void nativeCallback(String name, String arg);

    // ---- adverts ----
    public static void showBannerAd(String placement) { LinkKitSdk s = sdk; if (s != null) s.showBannerAd(placement); }
    public static void removeBannerAd(String placement) { LinkKitSdk s = sdk; if (s != null) s.removeBannerAd(placement); }
    public static int isShowBannerAd(String placement) { LinkKitSdk s = sdk; return s == null ? 0 : s.isShowBannerAd(placement); }
    public static int isShowNativeAd(String placement) { LinkKitSdk s = sdk; return s == null ? 0 : s.isShowNativeAd(placement); }
    public static int isInterstitialAdReady(String placement) { LinkKitSdk s = sdk; return s == null ? 0 : s.isInterstitialAdReady(placement); }
    public static void showInterstitalAd(String placement) { LinkKitSdk s = sdk; if (s != null) s.showInterstitalAd(placement); }
    public static int isRewardVideoReady() { LinkKitSdk s = sdk; return s == null ? 0 : s.isRewardVideoReady(); }
    public static void showRewardVideoAd(String placement) { LinkKitSdk s = sdk; if (s != null) s.showRewardVideoAd(placement); }

    // ---- analytics ----
    public static void trackEvent(String name, String paramsJson) { LinkKitSdk s = sdk; if (s != null) s.trackEvent(name, paramsJson); }
    public static void trackLogin() { LinkKitSdk s = sdk; if (s != null) s.trackLogin(); }
    public static void setTrackValue(String key, String value) { LinkKitSdk s = sdk; if (s != null) s.setTrackValue(key, value); }

    // ---- remote configuration ----
    public static int isRemoteConfigReady() { LinkKitSdk s = sdk; return s == null ? 0 : s.isRemoteConfigReady(); }
    public static String getRemoteConfig(String key) { LinkKitSdk s = sdk; return s == null ? "" : s.getRemoteConfig(key); }

    // ---- notifications ----
    public static void scheduleNotification(int delaySeconds, String text, String title, int badge) {
        LinkKitSdk s = sdk;
        if (s != null) s.scheduleNotification(delaySeconds, text, title, badge);
    }
    public static void unscheduleNotification() { LinkKitSdk s = sdk; if (s != null) s.unscheduleNotification(); }

    // ---- social network ----
    public static void facebookLogin() { LinkKitSdk s = sdk; if (s != null) s.facebookLogin(); }
    public static void facebookShare(String url, String image, String message) {
        LinkKitSdk s = sdk;
        if (s != null) s.facebookShare(url, image, message);
    }

    // ---- sharing, mail, store page ----
    public static void systemShare(String fileName, String message) { LinkKitSdk s = sdk; if (s != null) s.systemShare(fileName, message); }
    public static void sendEmail(String address, String subject, String body) {
        LinkKitSdk s = sdk;
        if (s != null) s.sendEmail(address, subject, body);
    }
    public static void openApplicationMarket(String packageId) { LinkKitSdk s = sdk; if (s != null) s.openApplicationMarket(packageId); }

    // ---- vibration and privacy ----
    public static void vibrate(String pattern) { LinkKitSdk s = sdk; if (s != null) s.vibrate(pattern); }
    public static void vibrateShort() { LinkKitSdk s = sdk; if (s != null) s.vibrateShort(); }
    public static void vibrateLong() { LinkKitSdk s = sdk; if (s != null) s.vibrateLong(); }
    public static void checkGDPR() { LinkKitSdk s = sdk; if (s != null) s.checkGDPR(); }

    // ---- device facts ----
    public static String getDeviceId() { LinkKitSdk s = sdk; return s == null ? "" : s.getDeviceId(); }
    public static String getVersion() { LinkKitSdk s = sdk; return s == null ? "" : s.getVersion(); }
    public static int isNotchScreen() { LinkKitSdk s = sdk; return s == null ? 0 : s.isNotchScreen(); }
    public static int isPad() { LinkKitSdk s = sdk; return s == null ? 0 : s.isPad(); }
}
