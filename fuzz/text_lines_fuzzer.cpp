// SPDX-License-Identifier: BSD-3-Clause
// The line reader that every file goes through, with a bound small enough
// for the fuzzer to meet: line after line the same as the second reading,
// cut to the bound, the end of the file where it is; and a first line read
// within a byte limit is taken exactly when it ends within it.

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes bytes(data, size);
  const size_t bound = 1 + bytes.Below(32);
  const size_t limit = bytes.Below(40);
  const size_t blockSize = 2 + bytes.Below(32);
  const std::string_view file = bytes.Rest();
  const std::string path = WriteScratchFile("lines.txt", file);

  const ModelLines model(file, bound);
  TextLineReader reader(bound);
  FUZZ_CHECK(reader.Open(path));
  size_t i = 0;
  for (; !reader.AtEnd(); ++i) {
    const std::string line = reader.ReadLine();
    FUZZ_CHECK(line == model.Line(i));
    FUZZ_CHECK(line.size() <= bound);
  }
  // The last read met the end: it was the last line, or the empty read
  // after a final line feed.
  FUZZ_CHECK(i == model.Count() || i == model.Count() + 1);
  FUZZ_CHECK(reader.ReadLine().empty() && reader.AtEnd());

  TextLineReader first;
  FUZZ_CHECK(first.Open(path));
  std::string line;
  const bool within = first.ReadLineWithin(limit, &line);
  const size_t feed = file.find('\n');
  const size_t lineBytes = feed == std::string_view::npos ? file.size() : feed + 1;
  FUZZ_CHECK(within == (lineBytes <= limit || (feed == std::string_view::npos &&
                                               file.size() == limit)));
  if (within) FUZZ_CHECK(line == ModelLines(file, file.size() + 1).Line(0));

  // The block reader gives every line whole, in parts where it is longer
  // than a block, each part no longer than the block.
  const ModelLines whole(file, SIZE_MAX);
  TextBlockReader blocks(blockSize);
  FUZZ_CHECK(blocks.Open(path));
  std::string_view part;
  bool ended = true;
  size_t count = 0;
  for (; blocks.NextLine(&part, &ended); ++count) {
    std::string joined(part);
    FUZZ_CHECK(part.size() <= blockSize);
    while (!ended) {
      ended = blocks.NextPart(&part);
      FUZZ_CHECK(part.size() <= blockSize);
      joined += part;
    }
    FUZZ_CHECK(joined == whole.Line(count));
  }
  FUZZ_CHECK(count == whole.Count() || (count + 1 == whole.Count() && whole.Line(count).empty()));
  return 0;
}
