#pragma once
// A disk that fills up on demand: while a FullDisk is alive, SQLite's files go through a layer over the
// default one that refuses every write with "database or disk is full" whenever SetFull(true) holds.
// Make it before the store opens and let it go after the store closes.
#include <sqlite3.h>

#include <map>

class FullDisk {
public:
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "mirelo-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void SetFull(bool full) { full_ = full; }
    int RefusedWrites() const { return refused_; }

private:
    // Our file, followed in the same block by the default layer's file it forwards to.
    struct File {
        sqlite3_file io;
        sqlite3_file* real;
        FullDisk* disk;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* disk = static_cast<FullDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->disk = disk;
        file->io.pMethods = nullptr;
        const int rc = disk->base_->xOpen(disk->base_, name, file->real, flags, outFlags);
        if (file->real->pMethods) {
            // The same methods as the real file, with writes that can be refused.
            // The same methods as the real file (those it has), with writes that can be refused.
            // One table per kind of real file (the store's own, its journals without locks).
            auto at = disk->methods_.try_emplace(file->real->pMethods, *file->real->pMethods).first;
            sqlite3_io_methods& m = at->second;
            m.xClose = Close;
            m.xWrite = Write;
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
            m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
            if (m.xShmMap) {
                m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
                };
                m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), at, n, flags); };
                m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
                m.xShmUnmap = [](sqlite3_file* f, int drop) { return Real(f)->pMethods->xShmUnmap(Real(f), drop); };
            }
            if (m.xFetch) {
                m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); };
                m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); };
            }
            file->io.pMethods = &m;
        }
        return rc;
    }
    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Real(f);
        return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    }
    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        FullDisk* disk = reinterpret_cast<File*>(f)->disk;
        if (disk->full_) {
            ++disk->refused_;
            return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, n, at);
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    std::map<const sqlite3_io_methods*, sqlite3_io_methods> methods_;
    bool full_ = false;
    int refused_ = 0;
};
