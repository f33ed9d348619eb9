#pragma once
// File tests and changes with the Windows meaning the installer relies on:
// read-only is the absence of every write permission bit, whoever runs us.

#include <QString>

// True when a file (not a folder) exists at the path and no one may write it.
bool FileIsReadOnly(const QString &fileName);

// Sets or clears the read-only state of an open file; false when it cannot
// be changed.
bool SetHandleReadOnly(int handle, bool readOnly);

// Deletes a file; refuses a folder and a read-only file, as Windows does.
bool DeleteFile(const QString &fileName);
