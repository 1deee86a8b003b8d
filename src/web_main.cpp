// The game in a web page: the same program as main.cpp's, on the web machine. It runs from
// here and gives the browser its turn in every wait; the page calls the machine in between.
#include <memory>

#include "machines/web/web_page.h"
#include "program/run_program.h"

int main() {
  const auto page = std::make_unique<zarn::machines::web::WebPage>();
  page->play([](zarn::pc::Machine& machine) { return zarn::program::run_program(machine); });
}
