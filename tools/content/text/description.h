// Content description files: one statement per line, words separated by
// blanks, "quoted words" keep their blanks, key=value words are named
// settings, and # starts a comment.
//
//   ramp sky first=1 count=48
//   stop 0.40 #140a38
//   text "KALVORENDIUM" font=DejaVuSans-Bold.ttf size=36
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Statement {
  std::string file;
  int line = 0;
  std::string keyword;
  std::vector<std::string> words;           // positional words after the keyword
  std::map<std::string, std::string> keys;  // key=value words

  // Positional word i; throws when missing.
  const std::string& Word(size_t i) const;
  double Number(size_t i) const;
  int Integer(size_t i) const;

  bool Has(const std::string& key) const { return keys.count(key) != 0; }
  // Named settings; the fallback is used when the key is absent.
  std::string Text(const std::string& key, const std::string& fallback) const;
  std::string Text(const std::string& key) const;  // required
  double Number(const std::string& key, double fallback) const;
  double Number(const std::string& key) const;  // required
  int Integer(const std::string& key, int fallback) const;
  int Integer(const std::string& key) const;  // required

  // "file:line: message", for errors about this statement.
  [[noreturn]] void Fail(const std::string& message) const;
};

std::vector<Statement> ParseDescription(const std::string& text, const std::string& file);
std::vector<Statement> ReadDescription(const std::string& path);

// Parses a number, throwing DescriptionError naming `what` on failure.
double ParseNumber(const std::string& word, const std::string& what);

}  // namespace content
