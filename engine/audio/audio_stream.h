// Sound made while it plays instead of stored: a streamed clip's frames come from its stream, and
// each voice on the clip reads them in order through a reader of its own, which keeps the state
// of the making (a synthesizer's notes, say) so nothing of the piece is held whole.
#pragma once

#include <cstddef>

namespace engine {

class AudioStream {
 public:
  class Reader {
   public:
    virtual ~Reader() = default;
    // The next Read starts at frame `frame` of the piece, which is below its length.
    virtual void Seek(std::size_t frame) = 0;
    // Writes the next `frames` frames, interleaved, into `out`, going on from the last frame of
    // the piece to its first as a looping voice does. Allocates nothing.
    virtual void Read(float* out, std::size_t frames) = 0;
  };

  virtual ~AudioStream() = default;

  // A reader no voice uses, or null when all are in use; allocates nothing and may be called
  // from any thread.
  virtual Reader* Acquire() = 0;
  // Hands back a reader from Acquire.
  virtual void Release(Reader* reader) = 0;
};

}  // namespace engine
