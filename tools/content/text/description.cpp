/*
 * Splits text into lines, lines into words, and words into a keyword, positional words and named
 * settings. The resulting statements carry their file and line, so that later readers can fetch
 * values through the accessors and report mistakes with a location. Numbers stay as text until an
 * accessor asks for them, and bad input is thrown as DescriptionError.
 */
#include "tools/content/text/description.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {
namespace {

struct Word {
  std::string text;
  bool quoted = false;  // a quoted word is never a key=value setting
};

std::vector<Word> SplitWords(const std::string& line, const std::string& where) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Tested only where a word begins, so the "#" in "F#3" is kept. The next character decides: "#
    // bass" is a comment, but "#bass" is a word because b is a hex digit.
    if (c == '#' && (i + 1 >= line.size() || !std::isxdigit(static_cast<unsigned char>(line[i + 1])))) {
      break;  // a comment; "#1a2b3c" is a colour
    }
    Word word;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        size_t end = line.find('"', i + 1);
        if (end == std::string::npos) throw DescriptionError(where + ": unterminated quote");
        // Must run before the text is appended: in key="a b" the word already holds "key=" here,
        // while "a=b" in quotes starts empty and is marked.
        if (word.text.empty()) word.quoted = true;  // key="a b" stays a setting
        word.text += line.substr(i + 1, end - i - 1);
        i = end + 1;
      } else {
        word.text += line[i++];
      }
    }
    words.push_back(word);
  }
  return words;
}

}  // namespace

double ParseNumber(const std::string& word, const std::string& what) {
  char* end = nullptr;
  double value = std::strtod(word.c_str(), &end);
  // For an empty word strtod stops at the terminator and returns 0, so it needs its own test. The
  // end check refuses "4x", and isfinite refuses "inf", "nan" and overflow such as "1e999".
  if (word.empty() || *end != '\0' || !std::isfinite(value)) {
    throw DescriptionError(what + ": not a number: '" + word + "'");
  }
  return value;
}

const std::string& Statement::Word(size_t i) const {
  if (i >= words.size()) Fail(keyword + " needs at least " + std::to_string(i + 1) + " words");
  return words[i];
}

double Statement::Number(size_t i) const {
  try {
    return ParseNumber(Word(i), keyword);
  } catch (const DescriptionError& e) {
    Fail(e.what());
  }
}

int Statement::Integer(size_t i) const {
  double v = Number(i);
  // "4.0" passes as 4, while "4.5" is an error and is not truncated.
  if (v != std::floor(v)) Fail(keyword + ": not a whole number: " + Word(i));
  return static_cast<int>(v);
}

std::string Statement::Text(const std::string& key, const std::string& fallback) const {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : it->second;
}

std::string Statement::Text(const std::string& key) const {
  auto it = keys.find(key);
  if (it == keys.end()) Fail(keyword + " needs " + key + "=");
  return it->second;
}

double Statement::Number(const std::string& key, double fallback) const {
  return Has(key) ? Number(key) : fallback;
}

double Statement::Number(const std::string& key) const {
  try {
    return ParseNumber(Text(key), key);
  } catch (const DescriptionError& e) {
    Fail(e.what());
  }
}

int Statement::Integer(const std::string& key, int fallback) const {
  return Has(key) ? Integer(key) : fallback;
}

int Statement::Integer(const std::string& key) const {
  double v = Number(key);
  if (v != std::floor(v)) Fail(key + ": not a whole number");
  return static_cast<int>(v);
}

// Being [[noreturn]], it lets the accessors above end in a catch block without returning a value.
void Statement::Fail(const std::string& message) const {
  throw DescriptionError(file + ":" + std::to_string(line) + ": " + message);
}

std::vector<Statement> ParseDescription(const std::string& text, const std::string& file) {
  std::vector<Statement> statements;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so reported numbers match the file.
    ++number;
    std::string where = file + ":" + std::to_string(number);
    std::vector<Word> words = SplitWords(line, where);
    if (words.empty()) continue;
    Statement s;
    s.file = file;
    s.line = number;
    s.keyword = words[0].text;
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i].text;
      size_t eq = w.find('=');
      // A word starting with "=" has no key and stays positional. The split is at the first "=",
      // so a value may contain more, and a repeated key keeps its last value.
      if (!words[i].quoted && eq != std::string::npos && eq > 0) {
        s.keys[w.substr(0, eq)] = w.substr(eq + 1);
      } else {
        s.words.push_back(w);
      }
    }
    statements.push_back(std::move(s));
  }
  return statements;
}

std::vector<Statement> ReadDescription(const std::string& path) {
  // Binary mode leaves line endings as they are; SplitWords treats a carriage return as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DescriptionError(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDescription(text.str(), path);
}

}  // namespace content
