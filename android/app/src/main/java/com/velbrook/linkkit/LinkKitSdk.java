package com.velbrook.linkkit;

/**
 * What the maker's SDK implements for the game. The game reaches it only through the static
 * methods of {@link LinkKitJNIBridge}; an int answer above 0 means yes. Answers that take time
 * (adverts, log-in, sharing, new remote values) come back through
 * {@link LinkKitJNIBridge#sendCallback(String, String)}, from any thread.
 */
public interface LinkKitSdk {
    // Adverts
    void showBannerAd(String placement);
    void removeBannerAd(String placement);
    int isShowBannerAd(String placement);
    int isShowNativeAd(String placement);
    int isInterstitialAdReady(String placement);
    /** Ends with onInterstitialAdFinished {"channelName": ...}; onShowInterstitialAdStart when it opens. */
    void showInterstitalAd(String placement);
    int isRewardVideoReady();
    /** Sends onShowVideoAdBegin, onVideoAdFinished {"isSkipped": flag} and onShowVideoAdEnd. */
    void showRewardVideoAd(String placement);

    // Analytics
    void trackEvent(String name, String paramsJson);
    void trackLogin();
    void setTrackValue(String key, String value);

    // Remote configuration (onRemoteConfigReceived when new values arrive)
    int isRemoteConfigReady();
    String getRemoteConfig(String key);

    // Local notifications
    void scheduleNotification(int delaySeconds, String text, String title, int badge);
    void unscheduleNotification();

    // Social network (onFacebookLoginResponse, onFacebookShareResponse)
    void facebookLogin();
    void facebookShare(String url, String image, String message);

    // Sharing, mail, store page
    void systemShare(String fileName, String message);
    void sendEmail(String address, String subject, String body);
    void openApplicationMarket(String packageId);

    // Vibration and privacy
    void vibrate(String pattern);
    void vibrateShort();
    void vibrateLong();
    void checkGDPR();

    // Device facts
    String getDeviceId();
    String getVersion();
    int isNotchScreen();
    int isPad();
}
