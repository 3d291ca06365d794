package com.velbrook.mirelo;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Puts the game's resources, packed in the app as assets under "resources/", into a folder of
 * the app's internal storage, where the game's resource store reads them as files. The build
 * lists every file in "resources/files.txt"; a folder already unpacked by this version of the
 * app is kept. A new set is written beside the old one and swapped in whole, so an interrupted
 * start never leaves half a set behind.
 */
public final class AssetUnpacker {
    /** Opens a packed file by its path under the assets' root (the app's AssetManager.open). */
    public interface Source {
        InputStream open(String path) throws IOException;
    }

    public static final String ROOT = "resources";
    public static final String LIST = ROOT + "/files.txt";
    private static final String STAMP = ".unpacked-version";

    private AssetUnpacker() {}

    /** Unpacks into `target` unless it holds `version` already; true when it unpacked. */
    public static boolean unpack(Source source, File target, String version) throws IOException {
        File stamp = new File(target, STAMP);
        if (stamp.isFile() && version.equals(read(stamp))) return false;

        File fresh = new File(target.getPath() + ".new");
        deleteAll(fresh);
        for (String path : list(source)) {
            File out = new File(fresh, path);
            File folder = out.getParentFile();
            if (!folder.isDirectory() && !folder.mkdirs()) throw new IOException("cannot create " + folder);
            try (InputStream in = source.open(ROOT + "/" + path); OutputStream to = new FileOutputStream(out)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0;) to.write(buffer, 0, n);
            }
        }
        try (OutputStream to = new FileOutputStream(new File(fresh, STAMP))) {
            to.write(version.getBytes(StandardCharsets.UTF_8));
        }
        deleteAll(target);
        if (!fresh.renameTo(target)) throw new IOException("cannot move " + fresh + " to " + target);
        return true;
    }

    /** The listed paths; a path that is absolute or climbs out of the folder is refused. */
    static List<String> list(Source source) throws IOException {
        List<String> paths = new ArrayList<>();
        try (InputStream in = source.open(LIST)) {
            String text = readAll(in);
            for (String line : text.split("\n")) {
                String path = line.trim();
                if (path.isEmpty()) continue;
                if (path.startsWith("/") || path.equals("..") || path.startsWith("../") || path.contains("/../")
                    || path.endsWith("/..")) {
                    throw new IOException("refused path in " + LIST + ": " + path);
                }
                paths.add(path);
            }
        }
        return paths;
    }

    private static String read(File file) throws IOException {
        try (InputStream in = new FileInputStream(file)) {
            return readAll(in);
        }
    }

    // By hand: the phone's older Java libraries have no readAllBytes.
    private static String readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0;) bytes.write(buffer, 0, n);
        return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
    }

    private static void deleteAll(File file) throws IOException {
        File[] children = file.listFiles();
        if (children != null) for (File child : children) deleteAll(child);
        if (file.exists() && !file.delete()) throw new IOException("cannot delete " + file);
    }
}
