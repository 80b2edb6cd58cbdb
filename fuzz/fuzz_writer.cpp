// SPDX-License-Identifier: GPL-3.0-or-later
// The safe writer's failure paths on arbitrary data: a file-size limit anywhere in or past the
// data, an existing file, a new one, symbolic links, a directory and a missing folder as targets.
// A write that reports success leaves exactly the data; one that fails leaves the old file byte
// for byte; neither leaves a temporary file behind.
#include "file_io.h"

#include <QByteArray>
#include <QFile>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void removeAll(const std::string &dir);

// One folder for the whole run, removed when the fuzzer exits. Its name is a plain array, which
// outlives every destructor the exit runs.
char workName[] = "/tmp/fuzz_writer.XXXXXX";

const std::string &workDir()
{
    static const std::string dir = [] {
        if (!::mkdtemp(workName))
            std::abort();
        std::atexit([] {
            removeAll(workName);
            ::rmdir(workName);
        });
        return std::string(workName);
    }();
    return dir;
}

void removeAll(const std::string &dir)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            removeAll(path);
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }
    ::closedir(d);
}

int entries(const std::string &dir)
{
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return -1;
    int n = 0;
    while (dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            ++n;
    }
    ::closedir(d);
    return n;
}

QByteArray contents(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void put(const std::string &path, const QByteArray &bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int scenario = data[0] % 6;
    const rlim_t limit = rlim_t(((data[1] << 8) | data[2]) % 10000);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 3), int(size - 3));

    const std::string &dir = workDir();
    removeAll(dir);
    const QByteArray old(300, 'o');
    const std::string real = dir + "/real.Dat";
    std::string target = real;
    switch (scenario) {
    case 0: // an existing file
        put(real, old);
        break;
    case 1: // a new file
        break;
    case 2: // a link to an existing file
        put(real, old);
        target = dir + "/link.Dat";
        if (::symlink("real.Dat", target.c_str()) != 0)
            std::abort();
        break;
    case 3: // a link to a file not made yet
        target = dir + "/link.Dat";
        if (::symlink("real.Dat", target.c_str()) != 0)
            std::abort();
        break;
    case 4: // a directory
        if (::mkdir(real.c_str(), 0755) != 0)
            std::abort();
        break;
    case 5: // a missing folder
        target = dir + "/missing/real.Dat";
        break;
    }
    const int before = entries(dir);

    QString reason;
    {
        rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        if (limit > 0) {
            rlimit limited = saved;
            limited.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        reason = FileIo::writeWholeNative(QByteArray::fromStdString(target), bytes);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }

    const bool mustFail = scenario >= 4 || (limit > 0 && rlim_t(bytes.size()) > limit);
    if (reason.isEmpty() == mustFail)
        std::abort();
    if (entries(dir) != before + (reason.isEmpty() && (scenario == 1 || scenario == 3) ? 1 : 0))
        std::abort(); // a temporary file was left, or the wrong file was made
    if (reason.isEmpty()) {
        if (contents(real) != bytes)
            std::abort();
        if (scenario >= 2) {
            struct stat st;
            if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
                std::abort(); // the link was replaced
        }
    } else if (scenario == 0 || scenario == 2) {
        if (contents(real) != old)
            std::abort();
    } else if (scenario == 1 || scenario == 3) {
        if (::access(real.c_str(), F_OK) == 0)
            std::abort();
    }
    return 0;
}
