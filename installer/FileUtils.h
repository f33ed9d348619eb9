#pragma once
// File tests and changes with the Windows meaning the installer relies on:
// read-only is the absence of every write permission bit, whoever runs us.
// Paths are byte strings, as the file system takes them: a name that is not
// valid UTF-8 still names exactly one file.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// True when a file (not a folder) exists at the path and no one may write it.
bool FileIsReadOnly(const QByteArray &fileName);

// Sets or clears the read-only state of an open file; false when it cannot
// be changed.
bool SetHandleReadOnly(int handle, bool readOnly);
// The same for a regular file whose mode is known.
bool SetHandleReadOnly(int handle, bool readOnly, mode_t mode);

// Deletes a file; refuses a folder and a read-only file, as Windows does.
bool DeleteFile(const QByteArray &fileName);

// True when one of the name's components between "/" or "\" is "..". A NUL
// ends a component too: the file system ends the path there.
bool HasParentComponent(const QByteArray &storedName);

// A path as shown to the user: what the file system takes of it, up to a
// NUL byte, with undecodable bytes as replacement characters. Never used to
// reach a file.
QString DisplayPath(const QByteArray &path);

// Which file a handle or path is: its device and inode.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool Known = false;
  bool operator==(const TFileIdentity &other) const {
    return Known && other.Known && Device == other.Device && Inode == other.Inode;
  }
};
TFileIdentity IdentityOf(int handle);

// The folder that entries are written in. Every name is resolved beneath
// it: a symbolic link that leads out of it, or an absolute one, is refused;
// links that stay inside work as usual.
class TTargetFolder {
public:
  // The folder is the current one when empty.
  explicit TTargetFolder(const QByteArray &folder);
  ~TTargetFolder();
  TTargetFolder(const TTargetFolder &) = delete;
  TTargetFolder &operator=(const TTargetFolder &) = delete;

  const QByteArray &Folder() const { return FFolder; }
  // The folder followed by the name, for messages and the overwrite event.
  QByteArray PathOf(const QByteArray &name) const { return FFolder + name; }
  // The name a path has in the folder; raises the cannot-create error when
  // the path does not begin with the folder.
  QByteArray NameOf(const QByteArray &path) const;

  // Opens the file for writing, emptied, creating it when missing. Refuses a
  // read-only file and the file identified by busy (the open archive).
  // Raises EInOutError "Cannot create file" with the path and the reason.
  // mode is the file's mode afterwards.
  int CreateFile(const QByteArray &name, const TFileIdentity &busy, mode_t &mode) const;
  // Makes the one folder the name ends in, and the target folder with the
  // missing folders above it. Nothing is reported, except a name whose path
  // leaves the folder.
  void MakeFolder(const QByteArray &name);
  // True when a file (not a folder) is at the name.
  bool IsFile(const QByteArray &name) const;

private:
  // Opens name beneath the folder with the given flags.
  int Open(const QByteArray &name, int flags, mode_t mode) const;
  [[noreturn]] void RaiseCannotCreate(const QByteArray &name, const QString &reason) const;

  QByteArray FFolder;
  int FHandle = -1;
  // The mode a new file gets: 0666 less the process's umask.
  mode_t FNewFileMode;
};
