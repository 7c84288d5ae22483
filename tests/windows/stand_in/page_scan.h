// What a document makes the page load next, read the way a page's parser finds it, with no
// script run: in HTML the `src` of <script> and <img> and the `href` of <link rel=stylesheet>,
// in CSS every url(...), a font inside @font-face and an image elsewhere. References are given
// as written; data: ones are left out (they load nothing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/webview2_support.h"

namespace stand_in {

struct Subresource {
  std::string reference;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  bool operator==(const Subresource&) const = default;
};

std::vector<Subresource> html_subresources(std::string_view html);
std::vector<Subresource> css_subresources(std::string_view css);

}  // namespace stand_in
