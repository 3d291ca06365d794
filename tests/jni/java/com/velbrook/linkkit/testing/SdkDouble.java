package com.velbrook.linkkit.testing;

import com.velbrook.linkkit.LinkKitJNIBridge;
import com.velbrook.linkkit.LinkKitSdk;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * A stand-in for the maker's SDK in a desktop JVM: records every call with its arguments,
 * answers queries from a table, throws where asked, and plays adverts by sending their callbacks
 * from a thread of its own, as the real SDK does. Tests steer it through its static methods.
 */
public final class SdkDouble implements LinkKitSdk {
    private static final List<String[]> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final ExecutorService sender = newSender();

    public SdkDouble() {}

    private static ExecutorService newSender() {
        return Executors.newSingleThreadExecutor(r -> {
            Thread t = new Thread(r, "sdk-double-callbacks");
            t.setDaemon(true);
            return t;
        });
    }

    // ---- steering (tests) ----

    /** Forgets calls, answers and throws; adverts are ready and videos watched to the end. */
    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
    }

    /** What a query answers from now on ("1" / "0" for the int queries); "skipVideo" = "1" skips videos. */
    public static synchronized void answer(String method, String value) {
        answers.put(method, value);
    }

    /** Every later call of the method throws. */
    public static synchronized void throwOn(String method) {
        throwing.add(method);
    }

    /** The calls so far, oldest first, each as {method, arguments...}; ints as decimals. Forgets them. */
    public static synchronized String[][] takeCalls() {
        String[][] out = calls.toArray(new String[0][]);
        calls.clear();
        return out;
    }

    /** Sends a callback from the double's own thread. */
    public static void sendLater(String name, String arg) {
        sender.execute(() -> LinkKitJNIBridge.sendCallback(name, arg));
    }

    /** Waits until every callback sent so far has gone to the game. */
    public static void awaitCallbacks() throws Exception {
        sender.submit(() -> {}).get(10, TimeUnit.SECONDS);
    }

    private static final List<Thread> storm = new ArrayList<>();

    /** Starts `threads` threads that send `each` callbacks `name` at once, with the arguments "thread:index". */
    public static synchronized void storm(String name, int threads, int each) {
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            Thread sender = new Thread(() -> {
                for (int i = 0; i < each; ++i) LinkKitJNIBridge.sendCallback(name, thread + ":" + i);
            }, "sdk-double-storm-" + t);
            storm.add(sender);
            sender.start();
        }
    }

    /** Waits for the storm's threads to end. */
    public static void awaitStorm() throws InterruptedException {
        List<Thread> threads;
        synchronized (SdkDouble.class) {
            threads = new ArrayList<>(storm);
            storm.clear();
        }
        for (Thread t : threads) t.join(10000);
    }

    // ---- recording ----

    private static synchronized void record(String method, Object... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        for (int i = 0; i < args.length; ++i) call[i + 1] = String.valueOf(args[i]);
        calls.add(call);
        if (throwing.contains(method)) throw new IllegalStateException("the double was asked to fail in " + method);
    }

    private static synchronized String text(String method, String fallback) {
        return answers.getOrDefault(method, fallback);
    }

    private static int number(String method, int fallback) {
        try {
            return Integer.parseInt(text(method, Integer.toString(fallback)));
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    // ---- the SDK ----

    @Override public void showBannerAd(String placement) { record("showBannerAd", placement); }
    @Override public void removeBannerAd(String placement) { record("removeBannerAd", placement); }
    @Override public int isShowBannerAd(String placement) { record("isShowBannerAd", placement); return number("isShowBannerAd", 0); }
    @Override public int isShowNativeAd(String placement) { record("isShowNativeAd", placement); return number("isShowNativeAd", 0); }
    @Override public int isInterstitialAdReady(String placement) {
        record("isInterstitialAdReady", placement);
        return number("isInterstitialAdReady", 1);
    }
    @Override public void showInterstitalAd(String placement) {
        record("showInterstitalAd", placement);
        sendLater("onShowInterstitialAdStart", "");
        sendLater("onInterstitialAdFinished", "{\"channelName\":\"double\"}");
    }
    @Override public int isRewardVideoReady() { record("isRewardVideoReady"); return number("isRewardVideoReady", 1); }
    @Override public void showRewardVideoAd(String placement) {
        record("showRewardVideoAd", placement);
        boolean skipped = number("skipVideo", 0) > 0;
        sendLater("onShowVideoAdBegin", "");
        sendLater("onVideoAdFinished", "{\"isSkipped\":" + skipped + "}");
        sendLater("onShowVideoAdEnd", "");
    }

    @Override public void trackEvent(String name, String paramsJson) { record("trackEvent", name, paramsJson); }
    @Override public void trackLogin() { record("trackLogin"); }
    @Override public void setTrackValue(String key, String value) { record("setTrackValue", key, value); }

    @Override public int isRemoteConfigReady() { record("isRemoteConfigReady"); return number("isRemoteConfigReady", 1); }
    @Override public String getRemoteConfig(String key) { record("getRemoteConfig", key); return text("getRemoteConfig", ""); }

    @Override public void scheduleNotification(int delaySeconds, String text, String title, int badge) {
        record("scheduleNotification", delaySeconds, text, title, badge);
    }
    @Override public void unscheduleNotification() { record("unscheduleNotification"); }

    @Override public void facebookLogin() {
        record("facebookLogin");
        sendLater("onFacebookLoginResponse", "{\"success\":false,\"errorMsg\":\"no social network in the double\"}");
    }
    @Override public void facebookShare(String url, String image, String message) {
        record("facebookShare", url, image, message);
        sendLater("onFacebookShareResponse", "{\"success\":false,\"message\":\"no social network in the double\"}");
    }

    @Override public void systemShare(String fileName, String message) { record("systemShare", fileName, message); }
    @Override public void sendEmail(String address, String subject, String body) { record("sendEmail", address, subject, body); }
    @Override public void openApplicationMarket(String packageId) { record("openApplicationMarket", packageId); }

    @Override public void vibrate(String pattern) { record("vibrate", pattern); }
    @Override public void vibrateShort() { record("vibrateShort"); }
    @Override public void vibrateLong() { record("vibrateLong"); }
    @Override public void checkGDPR() { record("checkGDPR"); }

    @Override public String getDeviceId() { record("getDeviceId"); return text("getDeviceId", "double-device"); }
    @Override public String getVersion() { record("getVersion"); return text("getVersion", "1.0.0"); }
    @Override public int isNotchScreen() { record("isNotchScreen"); return number("isNotchScreen", 0); }
    @Override public int isPad() { record("isPad"); return number("isPad", 0); }
}
