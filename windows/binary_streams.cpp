// adsr555-calc's output is the same on every system, byte for byte: its lines
// end in "\n" alone, and a script is read as it is. Windows opens the standard
// streams in text mode, which would add a carriage return to every line
// written and take it off every line read.

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

struct BinaryStreams {
  BinaryStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const BinaryStreams binary_streams;

} // namespace
