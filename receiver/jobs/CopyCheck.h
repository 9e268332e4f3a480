#pragma once

// Whether a local copy fetched over FTP holds the whole remote file. The settings session
// fetches in ASCII type: some servers send every line end as CR LF there (pyftpdlib, a
// vsftpd with ASCII downloads on), others send the bytes as they are (vsftpd as receivers
// run it). A copy is whole when its size is the remote size, or, with its CR LF pairs
// counted as the single LF the server holds, is that size; the restore gives such a copy
// back in the same form it came.

#include <QString>
#include <QtGlobal>

// The copy's size with every CR LF counted as one byte; -1 when it cannot be read.
qint64 SizeWithBareLineEnds(const QString& localPath);

// True when the local file holds remoteSize bytes of the remote file in either form.
bool CopyHoldsRemoteSize(const QString& localPath, qint64 remoteSize);
