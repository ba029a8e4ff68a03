// The signal side of OutputFile: what SIGTERM, SIGINT and SIGHUP do while a
// file is being written, and SIGPIPE while a stream is.
//
// While a temporary file is held, those signals remove it before they take
// their previous effect (normally the end of the program). While a file is
// written in place they wait: the signal is noted and takes effect once the
// file is complete, so that only SIGKILL (or a crash) can leave a mixed file.
// A signal that was ignored stays ignored. A regular file's write also
// ignores SIGXFSZ, so that a limit on the size of files fails the write
// (EFBIG) instead of ending the program. Everything here is meant for one
// writing thread; the handler itself may run on any thread.
#pragma once

// Records the temporary `name` in the open folder `folder`, to be removed by
// a signal. Recorded before the file is made, so that no moment is left in
// which the file exists unrecorded; a signal before the file exists removes
// nothing. Returns the slot to release, or -1 when the table is full (the
// file is then written without that protection).
int holdTemporary(int folder, const char* name);
void releaseTemporary(int slot);

// Brackets an in-place write; the end delivers a signal that came meanwhile.
void beginInPlaceWrite();
void endInPlaceWrite();

// Brackets a stream write: a reader that goes away gives EPIPE, not the end
// of the program.
void beginStreamWrite();
void endStreamWrite();
