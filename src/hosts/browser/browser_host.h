// The hosts of the web page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"

// The page's own host: the canvas, the keyboard and the touch buttons, paced
// on the page's clock.
std::unique_ptr<host> make_browser_host();

// Test mode: the headless host running the script text on its virtual clock,
// its state lines and shots also handed to the page, and the page given a
// moment now and then so that it stays alive. nullptr for a bad script.
// *seed receives the script's `seed` (nullopt: none).
std::unique_ptr<host> make_page_headless_host(const std::string& script, const std::string& name,
                                              std::optional<uint32_t>* seed);
