package com.velbrook.linkkit.testing;

import com.velbrook.mirelo.AssetUnpacker;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The app's packed assets, stood in for by a folder: "resources/<path>" opens the folder's file and
 * "resources/files.txt" is the list the Android build writes (every file, by its relative path).
 */
public final class FolderAssets implements AssetUnpacker.Source {
    private final File folder;
    private final String list;

    private FolderAssets(File folder, String list) {
        this.folder = folder;
        this.list = list;
    }

    @Override
    public InputStream open(String path) throws IOException {
        if (path.equals(AssetUnpacker.LIST)) return new ByteArrayInputStream(list.getBytes(StandardCharsets.UTF_8));
        String prefix = AssetUnpacker.ROOT + "/";
        if (!path.startsWith(prefix)) throw new FileNotFoundException(path);
        return new FileInputStream(new File(folder, path.substring(prefix.length())));
    }

    /** Unpacks the whole folder as the phone would; 1 when it unpacked, 0 when the version was there. */
    public static int unpack(String folder, String target, String version) throws IOException {
        List<String> files = new ArrayList<>();
        walk(new File(folder), "", files);
        Collections.sort(files);
        FolderAssets source = new FolderAssets(new File(folder), String.join("\n", files) + "\n");
        return AssetUnpacker.unpack(source, new File(target), version) ? 1 : 0;
    }

    /** Unpacks with a list of the caller's own (to try lists that must be refused). */
    public static int unpackList(String folder, String list, String target, String version) throws IOException {
        return AssetUnpacker.unpack(new FolderAssets(new File(folder), list), new File(target), version) ? 1 : 0;
    }

    private static void walk(File dir, String prefix, List<String> out) {
        File[] children = dir.listFiles();
        if (children == null) return;
        for (File child : children) {
            String path = prefix + child.getName();
            if (child.isDirectory()) walk(child, path + "/", out);
            else out.add(path);
        }
    }
}
