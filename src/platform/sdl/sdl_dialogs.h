#pragma once
// Dialogs drawn inside the game window, over the game's frame. SDL's own
// message boxes would stop the game loop, and SDL has no text-input box.
// One panel shows at a time; later requests wait their turn.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async_event.h"
#include "platform/draw.h"
#include "platform/services.h"

union SDL_Event;

namespace zl {

class SdlDialogs : public Dialogs {
 public:
  using Sink = std::function<void(const AsyncEvent&)>;
  using PointerMap = std::function<std::pair<double, double>(int, int)>;

  static constexpr int kMaxChars = 64;  // characters, not bytes

  // Point sizes of the body and caption fonts, to size lines and buttons.
  explicit SdlDialogs(int text_size = 24, int caption_size = 36);

  // Where text-input answers go (the engine's event queue).
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  // Window points to view pixels; identity when unset.
  void set_pointer_map(PointerMap map) { to_view_ = std::move(map); }
  void set_url_opener(std::function<void(const std::string&)> open) { open_url_ = std::move(open); }
  void set_clipboard(std::function<std::string()> read) { clipboard_ = std::move(read); }

  int text_input(const std::string& prompt, const std::string& def) override;
  int masked_input(const std::string& prompt, const std::string& def) override;
  void message(const std::string& text) override;
  void rating(const std::string& text, const std::string& accept, const std::string& decline,
              const std::string& url) override;

  bool open() const { return !queue_.empty(); }
  // True when the event was meant for the panel; the game must not see it.
  bool handle_event(const SDL_Event& e);
  // Paints the front panel in view pixels, after the game's frame.
  void draw(Draw& d, double view_w, double view_h);

  // The front panel's field text (empty when it has none).
  std::string field() const;
  // Where the last drawn panel's buttons are, in view pixels: 0 confirms,
  // 1 cancels. Width 0 when there is no such button.
  Rect button(int i) const { return i >= 0 && i < 2 ? buttons_[i] : Rect{}; }

 private:
  enum class Kind { Text, Message, Rating };
  struct Panel {
    Kind kind = Kind::Message;
    int handle = -1;
    std::string text, accept, decline, url, field;
    bool masked = false;  // the field shows a star for each character
    // The text's lines, wrapped when the panel first shows at this size.
    std::vector<std::string> lines;
    double laid_w = -1, laid_h = -1;
  };

  void push(Panel p);
  int input(const std::string& prompt, const std::string& def, bool masked);
  void close(bool confirmed);
  void insert(const std::string& utf8);
  bool key_down(const SDL_Event& e);
  int hit(double x, double y) const;

  int text_size_, caption_size_;
  std::deque<Panel> queue_;
  int next_handle_ = 1;
  Sink sink_;
  PointerMap to_view_;
  std::function<void(const std::string&)> open_url_;
  std::function<std::string()> clipboard_;
  Rect buttons_[2]{};
  bool laid_out_ = false;  // buttons_ belong to the front panel
  int pressed_ = -1;       // button under the press that is still down
  int hover_ = -1;
  std::uint32_t captured_ = 0;  // buttons whose press went to the panel, as their release will
  long ticks_ = 0;              // draws, for the caret's blink
};

}  // namespace zl
