// libFuzzer target: the input as an archive file in a fresh folder whose
// entries are unpacked under their stored names, as the installer unpacks
// them. A folder beside it and links that lead there must stay untouched,
// nothing may appear beside the two folders, and the archive's bytes must
// stay as they were.
#include "FileUtils.h"
#include "UlvoZip.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string &Base() {
  static const std::string base = [] {
    std::string pattern = "/tmp/trasvex-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
      std::abort();
    return pattern;
  }();
  return base;
}

void Check(bool ok, const char *what) {
  if (!ok) {
    fprintf(stderr, "contract broken: %s\n", what);
    std::abort();
  }
}

std::string ReadAll(const std::string &path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return "<none>";
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

void WriteAll(const std::string &path, const uint8_t *data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0, "cannot write a fixture file");
  Check(::write(fd, data, size) == static_cast<ssize_t>(size), "short write of a fixture file");
  ::close(fd);
}

std::set<std::string> Names(const std::string &folder) {
  std::set<std::string> names;
  if (DIR *dir = ::opendir(folder.c_str())) {
    while (const dirent *e = ::readdir(dir))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.insert(e->d_name);
    ::closedir(dir);
  }
  return names;
}

void RemoveTree(const std::string &root) {
  ::nftw(
      root.c_str(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string target = Base() + "/t";
  const std::string outside = Base() + "/outside";
  const std::string archive = target + "/update.zip";
  RemoveTree(target);
  RemoveTree(outside);
  Check(::mkdir(target.c_str(), 0755) == 0 && ::mkdir(outside.c_str(), 0755) == 0, "cannot make the folders");
  const uint8_t victim[] = {'v', 'i', 'c', 't', 'i', 'm'};
  WriteAll(outside + "/victim.txt", victim, sizeof victim);
  WriteAll(archive, data, size);
  // Links the stored names may aim at: out of the folder, absolute and
  // relative, to a file outside, and to the archive itself.
  Check(::symlink(outside.c_str(), (target + "/lnk").c_str()) == 0 &&
            ::symlink("../outside", (target + "/up").c_str()) == 0 &&
            ::symlink((outside + "/victim.txt").c_str(), (target + "/flnk").c_str()) == 0 &&
            ::symlink("update.zip", (target + "/self.zip").c_str()) == 0 &&
            ::link(archive.c_str(), (target + "/hard.zip").c_str()) == 0 &&
            ::mkdir((target + "/sub").c_str(), 0755) == 0 && ::symlink("sub", (target + "/in").c_str()) == 0,
        "cannot make the links");

  {
    TUlvoZip zip;
    zip.SetOverwriteAction(oaOverwriteAll);
    zip.SetInflateWorkers(3); // as the installer inflates
    zip.OnDecompressFile = [](QObject *, int32_t, int32_t) {};
    try {
      zip.OpenArchive(QByteArray::fromStdString(archive));
    } catch (const std::exception &) {
      Check(false, "the archive file did not open");
    }
    const QByteArray folder = QByteArray::fromStdString(target + "/");
    for (int i = 0; i < zip.Entries().Count(); ++i) {
      TUlvoZipEntriesEntry *entry = zip.Entries().EntryAt(i);
      const QByteArray &stored = entry->CentralRecord.FileName;
      if (HasParentComponent(stored))
        continue; // refused by the installer before anything is written
      QByteArray name = stored;
      name.replace('\\', '/');
      try {
        entry->SaveToPath(folder, name);
      } catch (const std::exception &) {
        // A failing entry is an exception with a message; the run would stop here.
      }
    }
  }

  Check(Names(Base()) == std::set<std::string>{"outside", "t"}, "a name appeared beside the folders");
  Check(Names(outside) == std::set<std::string>{"victim.txt"}, "a name appeared in the outside folder");
  Check(ReadAll(outside + "/victim.txt") == "victim", "the outside file changed");
  Check(ReadAll(archive) == std::string(reinterpret_cast<const char *>(data), size), "the archive changed");
  return 0;
}
