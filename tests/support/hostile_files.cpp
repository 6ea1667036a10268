/*
 * Makes awkward files for tests to aim the program's readers at: named pipes, links to a pipe and
 * to /dev/zero, a folder, and a sparse 300 MB file. Each one first replaces whatever lay at the
 * path. PipeWatch guards a test: if it is still alive after 60 seconds it reports a failure. From
 * then on, every 100 ms until it is destroyed, it has releaseFifosIn open each named pipe in its
 * folder for writing, so a reader stuck on one gets end-of-file.
 */
#include "hostile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace bsql::testing {

const std::vector<HostileCase>& hostileFiles() {
    static const std::vector<HostileCase> kCases = {
        {Hostile::Fifo, "named pipe"},         {Hostile::LinkToFifo, "link to a named pipe"},
        {Hostile::LinkToZero, "/dev/zero"},    {Hostile::Folder, "folder"},
        {Hostile::Huge, "sparse 300 MB file"},
    };
    return kCases;
}

bool makeHostileFile(Hostile kind, const QString& path, const QByteArray& start) {
    const QByteArray name = QFile::encodeName(path);
    // Reports the failed call with errno's message and returns false, so it can end an || chain.
    auto failed = [&](const char* what) {
        ADD_FAILURE() << what << " " << path.toStdString() << ": " << std::strerror(errno);
        return false;
    };
    QFileInfo existing(path);
    // A real folder is removed with its contents. Anything else, a link to a folder included, is
    // unlinked, so the link goes and not its target.
    if (existing.isDir() && !existing.isSymLink())
        QDir(path).removeRecursively();
    else
        ::unlink(name.constData());
    switch (kind) {
        case Hostile::Fifo:
            return ::mkfifo(name.constData(), 0600) == 0 || failed("mkfifo");
        case Hostile::LinkToFifo: {
            // The pipe lies beside the link, at the path plus ".fifo", and is made afresh each
            // time.
            const QByteArray fifo = name + ".fifo";
            ::unlink(fifo.constData());
            if (::mkfifo(fifo.constData(), 0600) != 0) return failed("mkfifo");
            return ::symlink(fifo.constData(), name.constData()) == 0 || failed("symlink");
        }
        case Hostile::LinkToZero:
            return ::symlink("/dev/zero", name.constData()) == 0 || failed("symlink");
        case Hostile::Folder:
            return ::mkdir(name.constData(), 0700) == 0 || failed("mkdir");
        case Hostile::Huge: {
            // Writes the start bytes, then extends the file to 300 << 20 = 314,572,800 bytes with
            // ftruncate, leaving the rest unwritten.
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0) return failed("open");
            const bool sized =
                ::write(fd, start.constData(), size_t(start.size())) == ssize_t(start.size()) &&
                ::ftruncate(fd, off_t(300) << 20) == 0;
            ::close(fd);
            return sized || failed("ftruncate");
        }
    }
    return false;
}

void releaseFifosIn(const QString& folder) {
    const QDir dir(folder);
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        struct stat info {};
        // lstat skips links, so a link to a pipe is not opened. Its pipe lies in the same folder
        // and is opened under its own name.
        if (::lstat(path.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) continue;
        // Succeeds only while a reader has it open or waits to: that reader now reads its end.
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
}

PipeWatch::PipeWatch(QString folder) : folder_(std::move(folder)) {
    // The thread waits holding lock_; wait_for releases the lock while it sleeps, so the
    // destructor can set done_.
    watch_ = std::thread([this] {
        std::unique_lock<std::mutex> hold(lock_);
        // Returns without a failure when done_ is set within 60 seconds.
        if (changed_.wait_for(hold, std::chrono::seconds(60), [this] { return done_; })) return;
        ADD_FAILURE() << "a read waited on a named pipe in " << folder_.toStdString();
        // After the failure it keeps releasing pipes every 100 ms until done_, so the blocked test
        // can go on and the destructor's join returns.
        while (!changed_.wait_for(hold, std::chrono::milliseconds(100), [this] { return done_; }))
            releaseFifosIn(folder_);
    });
}

PipeWatch::~PipeWatch() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        // done_ is set under the lock, so the thread cannot miss it between checking it and
        // sleeping. Only then is the thread woken and joined.
        done_ = true;
    }
    changed_.notify_all();
    watch_.join();
}

}  // namespace bsql::testing
