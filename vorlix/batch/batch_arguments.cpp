// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/batch_arguments.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "shared/c_format.h"
#include "vorlix/ui/core/plane_view.h"

namespace {

// A whole decimal number from min to max, nothing before or after it.
bool ParseNumber(std::string_view text, int64_t min, int64_t max, int* value) {
  int64_t parsed = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail. For "12a" it
  // succeeds but stops at the "a", which the test of stop below refuses.
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  // The bounds are checked in 64 bits, before the narrowing cast, so 2147483648 is refused rather
  // than wrapped. A refused text leaves *value as it was.
  if (error != std::errc() || stop != end || parsed < min || parsed > max) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ParseSide(std::string_view text, int* side) {
  return ParseNumber(text, 0, MAX_PLANE_SIDE, side);
}

bool ParseSize(std::string_view text, int* width, int* height) {
  // Splits at the first "x": "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" for the
  // height, which is no whole number. When only the height is malformed, the width has already
  // been stored.
  const size_t cross = text.find('x');
  return cross != std::string_view::npos && ParseSide(text.substr(0, cross), width) &&
         ParseSide(text.substr(cross + 1), height);
}

// Any 32-bit number passes, negative ones too; whether the position lies in the plane is not
// checked here.
bool ParseCoordinate(std::string_view text, int* value) {
  return ParseNumber(text, INT32_MIN, INT32_MAX, value);
}

// argumentCount is the number of fixed arguments after the word. ParseBatchArguments checks that
// many are there before ParseCommandArguments reads them, so it must cover every args index the
// kind uses there.
struct CommandWord {
  const char* word;
  BatchCommandKind kind;
  int argumentCount;
};

// Classifier words are not listed here: they come from the classifier table and become Run
// commands. Import counts only its two names; its options are read separately.
constexpr CommandWord COMMAND_WORDS[] = {
    {"add", BatchCommandKind::Add, 3},     {"load", BatchCommandKind::Load, 1},
    {"save", BatchCommandKind::Save, 1},   {"test", BatchCommandKind::Test, 0},
    {"clear", BatchCommandKind::Clear, 0}, {"resize", BatchCommandKind::Resize, 2},
    {"grid", BatchCommandKind::Grid, 1}, {"picture", BatchCommandKind::Picture, 1},
    {"compare", BatchCommandKind::Compare, 1}, {"curve", BatchCommandKind::Curve, 1},
    {"import", BatchCommandKind::Import, 2}, {"export", BatchCommandKind::Export, 1},
};

// The text without the spaces and tabs at its ends, as a shell user types
// "a, b" after a comma.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this, a text of blanks only would put npos into the length below and make substr
  // throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "a,b" as two names, each trimmed; neither may be empty.
bool ParseClassPair(std::string_view text, std::vector<std::string>* classes) {
  const size_t comma = text.find(',');
  // Exactly one comma is allowed, so "a,b,c" is refused.
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view first = Trimmed(text.substr(0, comma));
  const std::string_view second = Trimmed(text.substr(comma + 1));
  // Tested after trimming, so "a, " counts as an empty second name.
  if (first.empty() || second.empty()) return false;
  *classes = {std::string(first), std::string(second)};
  return true;
}

// Import's options after its two names, from args[*i]; *i moves past them.
bool ParseImportOptions(int argc, const char* const* argv, int* i, PlaneImportOptions* options) {
  while (*i < argc) {
    const std::string_view option = argv[*i];
    std::string* name = option == "--x"       ? &options->xName
                        : option == "--y"     ? &options->yName
                        : option == "--class" ? &options->className
                                              : nullptr;
    // An unknown word is not an error here: it ends the options and is left at *i for the caller
    // to read as the next command.
    if (name == nullptr && option != "--classes") return true;
    if (*i + 1 >= argc) return false;
    // The value is taken whatever it looks like, even when it begins with "--". An option given
    // twice keeps its last value.
    const std::string_view value = argv[*i + 1];
    if (name != nullptr) {
      if (Trimmed(value).empty()) return false;
      *name = Trimmed(value);
    } else if (!ParseClassPair(value, &options->classes)) {
      return false;
    }
    *i += 2;
  }
  return true;
}

// Reads the arguments of one command; false when one is malformed.
bool ParseCommandArguments(const CommandWord& word, const char* const* args,
                           BatchCommand* command) {
  command->kind = word.kind;
  switch (word.kind) {
    case BatchCommandKind::Add:
      return ParseNumber(args[0], 1, 2, &command->first) &&
             ParseCoordinate(args[1], &command->second) &&
             ParseCoordinate(args[2], &command->third);
    case BatchCommandKind::Resize:
      return ParseSide(args[0], &command->first) && ParseSide(args[1], &command->second);
    case BatchCommandKind::Load:
    case BatchCommandKind::Save:
    case BatchCommandKind::Grid:
    case BatchCommandKind::Picture:
    case BatchCommandKind::Compare:
    case BatchCommandKind::Curve:
    case BatchCommandKind::Export:
      // Only an empty name is refused; whether the file exists is not looked at while parsing.
      command->file = args[0];
      return !command->file.empty();
    case BatchCommandKind::Import:
      command->file = args[0];
      command->out = args[1];
      return !command->file.empty() && !command->out.empty();
    // Test and Clear have no arguments, so the kind set above is all they need.
    default:
      return true;
  }
}

// "WORD.KEY=VALUE" naming a parameter of a row, the value in its bounds.
bool ParseParameterSetting(const PlaneClassifierTable& classifiers, std::string_view text,
                           PlaneParameterSetting* setting, std::string* problem) {
  const size_t dot = text.find('.');
  const size_t equals = text.find('=');
  // Both marks are the first of their sort: "a=1.5" is refused because its dot follows the equals
  // sign, while "a.b=1.5" passes here and fails later, as "1.5" is no whole number.
  if (dot == std::string_view::npos || equals == std::string_view::npos || equals < dot) {
    *problem = "malformed parameter (WORD.KEY=VALUE): " + PrintableText(std::string(text));
    return false;
  }
  const std::string word(text.substr(0, dot));
  // For "w.key=7" the dot is at 1 and the equals sign at 5, so the key has 5 - 1 - 1 = 3
  // characters.
  setting->key = std::string(text.substr(dot + 1, equals - dot - 1));
  const PlaneClassifierRow* row = FindClassifier(classifiers, word);
  if (row == nullptr) {
    *problem = "no classifier is called " + PrintableText(word);
    return false;
  }
  // The row is kept as an index, not a pointer, so that ClassifiersOfRun can apply the setting to
  // its own copy of the table. This needs FindClassifier to return a pointer into `classifiers`.
  setting->row = static_cast<int>(row - classifiers.data());
  for (const PlaneParameter& parameter : row->parameters) {
    if (setting->key != parameter.key) continue;
    if (!ParseNumber(text.substr(equals + 1), parameter.least, parameter.most, &setting->value)) {
      *problem = CFormat("%s.%s needs a number from %d to %d: ", word.c_str(), parameter.key,
                         parameter.least, parameter.most) +
                 PrintableText(std::string(text.substr(equals + 1)));
      return false;
    }
    return true;
  }
  *problem = PrintableText(word) + " has no parameter " + PrintableText(setting->key);
  return false;
}

}  // namespace

// Gives the run its own copy of the table with the parameter settings applied. Row numbers in the
// arguments index `all`, so `all` must be the table they were parsed against, with the standard
// rows at its front.
PlaneClassifierTable ClassifiersOfRun(const BatchArguments& arguments,
                                      const PlaneClassifierTable& all) {
  const size_t standard = StandardClassifiers().size();
  // Any setting brings in the whole table, even one for a standard row, so every setting.row below
  // is a valid index into the copy.
  bool beyond = !arguments.parameters.empty();
  for (const BatchCommand& command : arguments.commands) {
    // `first` is a row number only for Run; in other commands it holds a button or a side, so the
    // kind is tested first.
    if (command.kind == BatchCommandKind::Run && static_cast<size_t>(command.first) >= standard) {
      beyond = true;
    }
  }
  PlaneClassifierTable table(all.begin(), beyond ? all.end() : all.begin() + standard);
  for (const PlaneParameterSetting& setting : arguments.parameters) {
    for (PlaneParameter& parameter : table[static_cast<size_t>(setting.row)].parameters) {
      // Settings are applied in the order given, so the last one for a key wins.
      if (setting.key == parameter.key) parameter.value = setting.value;
    }
  }
  return table;
}

// Reads leading options, then commands, and stops at the first problem with a message in *problem;
// *arguments then keeps what was read before it. No command at all still returns true, with an
// empty list.
bool ParseBatchArguments(int argc, const char* const* argv, BatchArguments* arguments,
                         std::string* problem, const PlaneClassifierTable& classifiers) {
  int i = 1;
  for (; i < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--shade" || option == "--fast-png") {
      if (option == "--shade") arguments->shade = true;
      if (option == "--fast-png") arguments->pngCompression = PngCompression::Fast;
      // `continue` still runs the loop's i += 2, so stepping back one moves past just this word.
      --i;  // no value
      continue;
    }
    // The first word that is no option ends this loop for good; an option after a command is then
    // looked up as a command.
    if (option != "--size" && option != "--clock" && option != "--param") break;
    if (i + 1 >= argc) {
      *problem = std::string(option) + " needs a value";
      return false;
    }
    if (option == "--param") {
      PlaneParameterSetting setting;
      if (!ParseParameterSetting(classifiers, argv[i + 1], &setting, problem)) return false;
      arguments->parameters.push_back(setting);
      continue;
    }
    const bool read = option == "--size"
                          ? ParseSize(argv[i + 1], &arguments->width, &arguments->height)
                          : ParseClockText(argv[i + 1], &arguments->frozenTime);
    if (!read) {
      *problem = std::string("malformed ") + std::string(option) + " value: " +
                 PrintableText(argv[i + 1]);
      if (option == "--clock") *problem += " (" + ClockTextProblem(argv[i + 1]) + ")";
      return false;
    }
    if (option == "--clock") arguments->clockFrozen = true;
  }
  while (i < argc) {
    const std::string_view name = argv[i];
    const CommandWord* word = nullptr;
    for (const CommandWord& candidate : COMMAND_WORDS) {
      if (name == candidate.word) word = &candidate;
    }
    // The classifier table is asked before the command word is used, so a classifier would take
    // precedence over a command of the same name.
    if (const PlaneClassifierRow* row = FindClassifier(classifiers, std::string(name))) {
      BatchCommand command;
      command.kind = BatchCommandKind::Run;
      command.first = static_cast<int>(row - classifiers.data());
      arguments->commands.push_back(command);
      ++i;
      continue;
    }
    if (word == nullptr) {
      *problem = "unknown command: " + PrintableText(name);
      return false;
    }
    // argc - 1 - i counts the words after this one: for "add 1 5" as the last words that is 2,
    // fewer than the 3 needed.
    if (argc - 1 - i < word->argumentCount) {
      *problem = "missing argument for " + std::string(name);
      return false;
    }
    BatchCommand command;
    if (!ParseCommandArguments(*word, argv + i + 1, &command)) {
      *problem = "malformed argument for " + std::string(name);
      return false;
    }
    // Must come before ParseImportOptions, which starts at i. In "import T O --x a save f" from i
    // = 1, this moves to 4 and the options move it on to 6, at "save".
    i += 1 + word->argumentCount;
    if (command.kind == BatchCommandKind::Import &&
        !ParseImportOptions(argc, argv, &i, &command.importOptions)) {
      *problem = "malformed option for import";
      return false;
    }
    arguments->commands.push_back(command);
  }
  return true;
}

std::string BatchUsage(const PlaneClassifierTable& classifiers) {
  std::string usage =
      "usage: vorlix-batch [--size WxH] [--clock \"YYYY-MM-DD HH:MM:SS.mmm\"] [--shade] "
      "[--fast-png] COMMAND...\n"
      "commands:\n"
      "  add T X Y    release mouse button T (1 left, 2 right) at plane position X, Y\n"
      "  load FILE    load a training set\n"
      "  save FILE    save the training set\n"
      "  test         make test points\n"
      "  clear        clear the points and the plane\n";
  for (const PlaneClassifierRow& row : classifiers) {
    usage += CFormat("  %-12s %s\n", row.batchWord, row.batchHelp);
  }
  usage +=
      "  resize W H   make the plane W x H pixels\n"
      "  grid FILE    write the class grid as a binary PGM image\n"
      "  picture FILE write the plane as the window shows it, as a PNG image\n"
      "  compare FILE write every classifier's panel side by side, as the window's\n"
      "               View > Side by Side shows them, as a PNG image\n"
      "  curve FILE   write the last boosting run's training and test error after\n"
      "               each iteration: a plot for FILE.png, CSV otherwise\n"
      "  import TABLE OUT [--x NAME --y NAME --class NAME] [--classes A,B]\n"
      "               write two numeric columns and the class of an ARFF or CSV\n"
      "               table as a training set scaled into the plane\n"
      "  export FILE  write the points as CSV: x, y, class, train or test\n"
      "sides are 0 to 8192 pixels\n";
  return usage;
}

const char* BatchUsage() {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid.
  static const std::string usage = BatchUsage(StandardClassifiers());
  return usage.c_str();
}
