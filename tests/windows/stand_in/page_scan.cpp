/*
 * Finds the addresses that an HTML document or a style sheet would load, each with the resource
 * context it is asked for in. The HTML scan moves one cursor, `at`, from tag to tag:
 * read_attributes takes it past the tag, and skip_raw_text past the content of a script or style.
 * The CSS scan drops comments, notes where the font blocks lie, then sorts each url() by its
 * position among them. Both are light text scans rather than parsers, and give references in
 * source order, unresolved and with repeats kept.
 */
#include "page_scan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace stand_in {

namespace {

bool is_space(char c) {
  // The cast matters: std::isspace is undefined for negative values, which UTF-8 bytes above 0x7F
  // become where char is signed.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Changes byte for byte and keeps the length, so a position found in the lowered copy is valid in
// the original; the scans below depend on that.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// `prefix` has to be lower-case already, and `at` no greater than text.size(), or the unsigned
// subtraction wraps round.
bool starts_with_ignoring_case(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && lower(text.substr(at, prefix.size())) == prefix;
}

// The few character references that appear in addresses.
std::string decode_entities(std::string value) {
  constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
  for (const auto& [entity, character] : kEntities) {
    for (std::size_t at; (at = value.find(entity)) != std::string::npos;)
      value.replace(at, entity.size(), 1, character);
  }
  return value;
}

std::string trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A data: address carries its own content, and a lone fragment points into the document itself, so
// neither causes a request. The test for empty comes first because front() needs a character.
bool loads_something(const std::string& reference) {
  return !reference.empty() && !starts_with_ignoring_case(reference, 0, "data:") &&
         reference.front() != '#';
}

// The attributes of the tag whose name ends at `at`, by lower-case name; `at` moves past the tag.
std::map<std::string, std::string> read_attributes(std::string_view html, std::size_t& at) {
  std::map<std::string, std::string> attributes;
  // Each pass either stops at the '>' or moves on. Even a stray '=' does: it gives an empty name,
  // its value is read past, and the pair is dropped below.
  while (at < html.size()) {
    while (at < html.size() && (is_space(html[at]) || html[at] == '/')) ++at;
    if (at >= html.size() || html[at] == '>') break;
    const std::size_t name_start = at;
    while (at < html.size() && !is_space(html[at]) && html[at] != '=' && html[at] != '>' &&
           html[at] != '/')
      ++at;
    std::string name = lower(html.substr(name_start, at - name_start));
    while (at < html.size() && is_space(html[at])) ++at;
    std::string value;
    if (at < html.size() && html[at] == '=') {
      ++at;
      while (at < html.size() && is_space(html[at])) ++at;
      // Within quotes only the same quote ends the value, so a '>' or a space there does not end
      // the tag or the value.
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        const char quote = html[at++];
        const std::size_t end = std::min(html.find(quote, at), html.size());
        value = html.substr(at, end - at);
        at = end + 1;
      } else {
        // Without quotes only a space or '>' ends the value; a '/' stays in it, so src=/js/a.js is
        // read whole.
        const std::size_t value_start = at;
        while (at < html.size() && !is_space(html[at]) && html[at] != '>') ++at;
        value = html.substr(value_start, at - value_start);
      }
    }
    // The first of repeated attributes wins, as in HTML.
    if (!name.empty() && !attributes.contains(name))
      attributes[name] = decode_entities(trim(value));
  }
  if (at < html.size()) ++at;  // the '>'
  return attributes;
}

// Compares whole words, so "alternate stylesheet" has the word "stylesheet" and "stylesheets" does
// not. `word` has to be lower-case.
bool has_word(std::string_view list, std::string_view word) {
  const std::string words = lower(list);
  std::size_t at = 0;
  while (at < words.size()) {
    while (at < words.size() && is_space(words[at])) ++at;
    const std::size_t start = at;
    while (at < words.size() && !is_space(words[at])) ++at;
    if (std::string_view(words).substr(start, at - start) == word) return true;
  }
  return false;
}

// Skips a raw text element's content (a script's own text holds no tags).
void skip_raw_text(std::string_view html, std::size_t& at, std::string_view name) {
  // The '>' is left out so that "</script >" closes the element too. The cursor stops on the
  // closing tag's '<', which the caller's loop then passes over.
  const std::string closing = "</" + std::string(name);
  const std::string text = lower(html.substr(at));
  const std::size_t end = text.find(closing);
  at = end == std::string::npos ? html.size() : at + end;
}

}  // namespace

std::vector<Subresource> html_subresources(std::string_view html) {
  std::vector<Subresource> found;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.substr(at, 4) == "<!--") {
      const std::size_t end = html.find("-->", at + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    ++at;
    const std::size_t name_start = at;
    while (at < html.size() && std::isalnum(static_cast<unsigned char>(html[at]))) ++at;
    const std::string name = lower(html.substr(name_start, at - name_start));
    // A closing tag, a doctype or a bare '<' has no letter or digit next, so its name is empty and
    // the search goes on just after the '<'.
    if (name.empty()) continue;
    auto attributes = read_attributes(html, at);
    std::string reference;
    // Only a starting value: each branch that sets a reference sets its context as well.
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
    if (name == "script") {
      // A missing attribute reads as an empty string, so an inline script adds nothing. The
      // attributes have to be read before skip_raw_text, which starts from the end of the opening
      // tag.
      reference = attributes["src"];
      context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT;
      skip_raw_text(html, at, name);
    } else if (name == "style") {
      // The content is passed over, so a url() in an inline style is not found by this function.
      skip_raw_text(html, at, name);
    } else if (name == "img") {
      reference = attributes["src"];
      context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
    } else if (name == "link" && has_word(attributes["rel"], "stylesheet")) {
      reference = attributes["href"];
      context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET;
    }
    if (loads_something(reference)) found.push_back({reference, context});
  }
  return found;
}

std::vector<Subresource> css_subresources(std::string_view raw) {
  // Comments first: a url() inside one loads nothing.
  std::string css;
  for (std::size_t at = 0; at < raw.size();) {
    if (raw.substr(at, 2) == "/*") {
      const std::size_t end = raw.find("*/", at + 2);
      // A comment that is never closed swallows the rest of the sheet.
      at = end == std::string_view::npos ? raw.size() : end + 2;
    } else {
      css += raw[at++];
    }
  }
  // The blocks of @font-face rules, whose addresses are fonts.
  std::vector<std::pair<std::size_t, std::size_t>> font_blocks;
  // Searches run on the lowered copy, so "URL(" is found too, while references are cut from `css`
  // at the same positions to keep the case of the address.
  const std::string folded = lower(css);
  for (std::size_t at = 0; (at = folded.find("@font-face", at)) != std::string::npos;) {
    const std::size_t open = folded.find('{', at);
    if (open == std::string::npos) break;
    // A block without a closing brace reaches to the end of the sheet.
    const std::size_t close = std::min(folded.find('}', open), folded.size());
    font_blocks.emplace_back(open, close);
    at = close;
  }
  std::vector<Subresource> found;
  for (std::size_t at = 0; (at = folded.find("url(", at)) != std::string::npos;) {
    // Keeps the position of "url(" itself for the font test, as `at` moves on through the address.
    const std::size_t start = at;
    at += 4;
    while (at < css.size() && is_space(css[at])) ++at;
    std::string reference;
    // A quoted address may hold a ')', so it is read up to its quote and not to the parenthesis.
    if (at < css.size() && (css[at] == '"' || css[at] == '\'')) {
      const char quote = css[at++];
      const std::size_t end = std::min(css.find(quote, at), css.size());
      reference = css.substr(at, end - at);
      at = end + 1;
    } else {
      const std::size_t end = std::min(css.find(')', at), css.size());
      reference = trim(std::string_view(css).substr(at, end - at));
      at = end;
    }
    // In "@font-face{src:url(a)}" the block is 10 to 21 and the url( starts at 15, so it is a
    // font; an address outside such blocks counts as an image.
    const bool font = std::any_of(font_blocks.begin(), font_blocks.end(), [&](const auto& block) {
      return start > block.first && start < block.second;
    });
    if (loads_something(reference))
      found.push_back({reference, font ? COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT
                                       : COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE});
  }
  return found;
}

}  // namespace stand_in
