/*
 * Pins down how content types are chosen, in two layers. The ContentSniff tests give bytes alone
 * to the sniffer and check signatures, HTML tags and their order. The ContentType test adds a
 * request path and checks which of the two sources wins. Cases are tables of input and expected
 * type, so a new rule usually needs just a new row.
 */
#include "assets/content_type.h"

#include <gtest/gtest.h>

#include "assets/content_sniff.h"

namespace vellmoor {
namespace {

using namespace std::string_view_literals;

TEST(ContentSniff, MatchesSignaturesOnlyWithEnoughBytes) {
  // The sv suffix keeps embedded NUL bytes, at which a plain literal would be cut short. Where a
  // hex escape is followed by a letter such as the "E" of "ELF", the literal is split, or the
  // letter would be read as part of the escape. Several rows come in pairs, one with just enough
  // bytes and one a byte short: "WEBP" at offset 8 needs 12 bytes, so the row ending in "WEB" has
  // 11 and gives nothing.
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"\x89PNG"sv, "image/png"},
      {"\x89PN"sv, std::nullopt},
      {"RIFF\x10\x00\x00\x00WEBPVP8X"sv, "image/webp"},
      {"RIFF\x10\x00\x00\x00WEB"sv, std::nullopt},
      {"\x00\x01\x00\x00\x00"sv, "application/font-sfnt"},
      {"\x00\x01\x00\x00"sv, std::nullopt},
      {"\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
      {"GIF89a"sv, "image/gif"},
      {"wOF2"sv, "font/woff2"},
      {"PK\x03\x04"sv, "application/zip"},
      {"%PDF-1.7"sv, "application/pdf"},
      {"\x7F"
       "ELF"sv,
       "application/x-executable"},
      {"\x00\x00\x00\x18"
       "ftypmp42"sv,
       "video/mp4"},
      {"\x00\x00\x00\x1C"
       "ftypavif"sv,
       "image/avif"},
      {"RIFF\x10\x00\x00\x00WAVEfmt "sv, "audio/x-wav"},
      {"<?xml version=\"1.0\"?><svg/>"sv, "text/xml"},
      {"#!/bin/sh\n"sv, "text/x-shellscript"},
      {"Copyright (c) the authors\r\n"sv, std::nullopt},
      {"{\r\n  \"featuredTitle\": 1\r\n}"sv, std::nullopt},
      {"/* style */ body { margin: 0 }"sv, std::nullopt},
      {""sv, std::nullopt},
  };
  for (const auto& [bytes, type] : cases) {
    // PrintToString escapes the unprintable bytes in a failure message.
    EXPECT_EQ(sniff_content_type(bytes), type) << testing::PrintToString(std::string(bytes));
  }
}

TEST(ContentSniff, RecognisesTheHtmlTagsWithoutRegardToCase) {
  // Covers each tag of the list, in mixed case, plus leading white space and both permitted
  // following bytes.
  for (std::string_view html :
       {"<!DOCTYPE html>", "<!doctype HTML>", " \t\r\n\f<html>", "<HEAD>", "<script>", "<iframe ",
        "<h1>", "<div>", "<font ", "<table>", "<a>", "<style>", "<title>", "<b>", "<body>", "<br>",
        "<P>", "<!-- note -->", "<a href=x>"}) {
    EXPECT_EQ(sniff_content_type(html), "text/html") << html;
  }
  // The tag must be one of the list and end with a space or ">" that is really there.
  for (std::string_view other : {"<html", "<html\n", "<htmlx>", "<h2>", "<abbr>", "<span>",
                                 "<!DOCTYPE svg>", "<!--x", "x<html>", "\v<html>"}) {
    // Each row breaks one condition. "<html" has no byte after the tag, "<html\n" has the wrong
    // one, "<abbr>" merely begins like "<A", and in "\v<html>" the vertical tab is not skipped as
    // white space.
    EXPECT_EQ(sniff_content_type(other), std::nullopt) << other;
  }
}

TEST(ContentSniff, TriesBinarySignaturesBeforeHtml) {
  // A PNG whose bytes happen to hold markup further on is still a PNG.
  EXPECT_EQ(sniff_content_type("\x89PNG<html>"), "image/png");
  // "<html>" followed by a space would pass the tag test if it stood first, but the GIF signature
  // is found before tags are looked at.
  EXPECT_EQ(sniff_content_type("GIF8 <html> "), "image/gif");
}

TEST(ContentType, SniffedTypeWinsOverTheExtensionExceptForSvg) {
  struct Case {
    std::string_view bytes;
    std::string_view request_path;
    std::string_view type;
  };
  // The first rows set bytes and extension against each other: HTML bytes named favicon.ico stay
  // text/html, while PNG bytes named icon.svg become image/svg+xml because that path is not
  // sniffed. The rows after the inner comment hold bytes without a signature, so the path alone
  // decides. The empty file is among them, since no signature matches zero bytes.
  const Case cases[] = {
      {"<!DOCTYPE html>", "favicon.ico", "text/html"},
      {"\x89PNG\r\n", "img/logo.txt", "image/png"},
      {"<?xml version=\"1.0\"?><svg/>", "img/icon.svg", "image/svg+xml"},
      {"\x89PNG\r\n", "img/icon.svg", "image/svg+xml"},
      {"<?xml version=\"1.0\"?><feed/>", "feed.xml", "text/xml"},
      // Nothing sniffed: the extension after the last "." of the path, case-sensitively.
      {"body {}", "launcher.css", "text/css"},
      {"body {}", "theme.less", "text/css"},
      {"a,b", "data.csv", "text/csv"},
      {"\x01\x02", "favicon.ico", "image/vnd.microsoft.icon"},
      {"let a;", "launcher.js", "text/javascript"},
      {"let a;", "module.mjs", "text/javascript"},
      {"{}", "news.json", "application/json"},
      {"{}", "data.jsonld", "application/ld+json"},
      {"\x01\x02", "blob.bin", "application/octet-stream"},
      {"Copyright", "fonts/karla-OFL.txt", "text/plain"},
      {"Copyright", "fonts/karla-OFL.TXT", "text/html"},
      {"Copyright", "LICENCE", "text/html"},
      {"Copyright", "v1.2/notes", "text/html"},
      {"", "empty.txt", "text/plain"},
  };
  for (const Case& c : cases) {
    // The path in the message identifies the row; favicon.ico and img/icon.svg each occur twice
    // with different bytes.
    EXPECT_EQ(choose_content_type(c.bytes, c.request_path), c.type) << c.request_path;
  }
}

}  // namespace
}  // namespace vellmoor
