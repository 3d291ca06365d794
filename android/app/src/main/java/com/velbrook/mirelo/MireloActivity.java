package com.velbrook.mirelo;

import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.os.Bundle;
import android.util.Log;

import com.velbrook.linkkit.LinkKitJNIBridge;

import org.libsdl.app.SDLActivity;

import java.io.File;

/**
 * The game's activity on SDL's Android base. Before the game starts it installs the maker's SDK
 * behind the bridge class and unpacks the resources into internal storage, where the game looks
 * for them (its data folder is the internal storage too).
 */
public class MireloActivity extends SDLActivity {
    private static final String TAG = "Mirelo";

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        installSdk();
        unpackResources();
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    private void installSdk() {
        String sdk = getString(R.string.linkkit_sdk_class);
        if (sdk.isEmpty()) {
            Log.w(TAG, "no SDK class set: adverts and the other services answer no");
            return;
        }
        try {
            LinkKitJNIBridge.installByName(sdk);
        } catch (ReflectiveOperationException | ClassCastException e) {
            Log.e(TAG, "cannot install the SDK " + sdk, e);
        }
    }

    private void unpackResources() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            String version = info.versionName + "/" + info.lastUpdateTime;
            File target = new File(getFilesDir(), AssetUnpacker.ROOT);
            if (AssetUnpacker.unpack(path -> getAssets().open(path), target, version))
                Log.i(TAG, "resources unpacked for " + version);
        } catch (Exception e) {
            // The game then stops at start-up with a message naming the missing file.
            Log.e(TAG, "cannot unpack the resources", e);
        }
    }
}
