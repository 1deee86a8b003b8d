// The game in a web page: the page's script calls these entry points between the program's
// turns; the program itself runs from main and gives the browser its turn in every wait.
#include <memory>

#include "frame/run_program.h"
#include "machine/web/web_page.h"

using zarn::machine::web::WebKeyDown;
using zarn::machine::web::WebPage;

extern "C" {

int zarn_web_key_down(void* page, const char* code, const char* key, unsigned modifiers) {
  return static_cast<WebPage*>(page)->key_down(WebKeyDown{code, key, modifiers}) ? 1 : 0;
}

void zarn_web_pointer_down(void* page) {
  static_cast<WebPage*>(page)->pointer_down();
}

void zarn_web_resize(void* page, int width, int height) {
  static_cast<WebPage*>(page)->resize(width, height);
}

void zarn_web_present(void* page) {
  static_cast<WebPage*>(page)->present();
}

}  // extern "C"

int main() {
  const auto page = std::make_unique<WebPage>();
  page->play([](zarn::machine::Machine& machine) { return zarn::frame::run_program(machine); });
}
