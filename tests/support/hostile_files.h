#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// Files that are not what their names claim, for the table each reader is tested with: it must
// refuse every one, saying why, without waiting on it or reading it without end.
namespace bsql::testing {

enum class Hostile {
    Fifo,        // a named pipe no one writes to: opening it to read waits for a writer
    LinkToFifo,  // a link to such a pipe (made beside the link, named link + ".fifo")
    LinkToZero,  // a link to /dev/zero, a device without end
    Folder,      // a folder
    Huge,        // a sparse file of 300 MB: nothing on the disk, all of it to a reader
};

struct HostileCase {
    Hostile kind;
    const char* name;
};

// Every kind, for a table of cases.
const std::vector<HostileCase>& hostileFiles();

// Puts a file of the kind at path, replacing what was there; a huge file begins with start (a
// database's header, say), the rest of it holes. False (with a failure added) when it cannot.
bool makeHostileFile(Hostile kind, const QString& path, const QByteArray& start = {});

// Opens every named pipe in folder for writing and closes it again: a reader waiting on one
// sees its end.
void releaseFifosIn(const QString& folder);

// Runs read on a thread of its own and returns what it gave. A read that has not ended after a
// minute waits on a named pipe: the test fails, and the pipes in folder are let go (see
// releaseFifosIn) until the read ends, so that the test ends too. A guard, not a timing check:
// a read that is right ends at once.
template <class Read>
auto endsWithoutWaiting(const QString& folder, Read read) -> decltype(read()) {
    auto result = std::async(std::launch::async, std::move(read));
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waited on a named pipe in " << folder.toStdString();
        while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            releaseFifosIn(folder);
    }
    return result.get();
}

// The same guard for a read that has to run on this thread (a window's): while the object
// lives, a read that has waited a minute on a named pipe in folder fails the test and is let go.
class PipeWatch {
public:
    explicit PipeWatch(QString folder);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

private:
    QString folder_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watch_;
};

}  // namespace bsql::testing
