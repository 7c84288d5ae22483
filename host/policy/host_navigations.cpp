/*
 * Recognises navigations the host began by matching addresses in one common form. A load waits in
 * m_started until claim takes it out or refused drops it; a claimed load leaves its navigation id
 * in m_found, so later redirects are known by id whatever their address. Both queues lose their
 * oldest entry beyond kKept.
 */
#include "policy/host_navigations.h"

#include <algorithm>
#include <iterator>

#include "base/ascii.h"
#include "base/url_scheme.h"

namespace vellmoor {

std::string HostNavigations::engine_form(std::string_view url) {
  const auto separator = url.find("://");
  const auto scheme_of_url = url_scheme(url);
  if (separator == std::string_view::npos || !scheme_of_url || scheme_of_url->size() != separator)
    return std::string(url);
  const auto authority_end = url.find_first_of("/?#", separator + 3);
  const std::string_view rest =
      authority_end == std::string_view::npos ? std::string_view() : url.substr(authority_end);
  std::string form;
  form.reserve(url.size() + 1);
  for (char c : url.substr(0, authority_end)) form.push_back(ascii_lower(c));
  const std::string_view scheme = std::string_view(form).substr(0, separator);
  const std::string_view default_port = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
  if (!default_port.empty() && form.ends_with(default_port))
    form.resize(form.size() - default_port.size());
  if (rest.empty() || rest.front() != '/') form.push_back('/');
  form.append(rest);
  return form;
}

void HostNavigations::started(std::string_view url) {
  m_started.push_back(engine_form(url));
  if (m_started.size() > kKept) m_started.pop_front();
}

void HostNavigations::refused(std::string_view url) {
  // The latest load of the address is the one refused.
  const auto found = std::ranges::find(m_started.rbegin(), m_started.rend(), engine_form(url));
  // A reverse iterator's base() is the element after it, hence the std::next before erasing.
  if (found != m_started.rend()) m_started.erase(std::next(found).base());
}

bool HostNavigations::claim(std::optional<std::uint64_t> navigation_id, std::string_view url) {
  if (navigation_id && std::ranges::find(m_found, *navigation_id) != m_found.end()) return true;
  const auto found = std::ranges::find(m_started, engine_form(url));
  if (found == m_started.end()) return false;
  // Taken out so that a later navigation to the same address is not claimed on the strength of
  // this load.
  m_started.erase(found);
  if (navigation_id) {
    m_found.push_back(*navigation_id);
    if (m_found.size() > kKept) m_found.pop_front();
  }
  return true;
}

}  // namespace vellmoor
