// The in-window panels: editing, answers, the queue, clicks, what the game
// gets to see, and the drawing. Events are built by hand; no display needed.
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/recording_draw.h"

namespace zl {
namespace {

SDL_Event key(SDL_Keycode k, Uint16 mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event key_up(SDL_Keycode k) {
  SDL_Event e = key(k);
  e.type = SDL_KEYUP;
  return e;
}

SDL_Event typed(const char* s) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, s, sizeof e.text.text);
  return e;
}

SDL_Event mouse(Uint32 type, double x, double y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  return e;
}

struct SdlDialogsTest : ::testing::Test {
  SdlDialogs dlg;
  std::vector<AsyncEvent> answers;
  std::vector<std::string> opened;
  std::string clipboard;
  RecordingDraw draw{
      [](Font, const std::string& s) { return 10.0 * static_cast<double>(s.size()); }};

  void SetUp() override {
    dlg.set_sink([this](const AsyncEvent& e) { answers.push_back(e); });
    dlg.set_url_opener([this](const std::string& u) { opened.push_back(u); });
    dlg.set_clipboard([this] { return clipboard; });
  }
  bool send(const SDL_Event& e) { return dlg.handle_event(e); }
  void frame() {
    draw.begin_frame();
    dlg.draw(draw, 640, 960);
  }
  // A full click on a button of the panel as last drawn.
  void click(int button) {
    const Rect r = dlg.button(button);
    ASSERT_GT(r.w, 0) << "no button " << button;
    send(mouse(SDL_MOUSEBUTTONDOWN, r.x + r.w / 2, r.y + r.h / 2));
    send(mouse(SDL_MOUSEBUTTONUP, r.x + r.w / 2, r.y + r.h / 2));
  }
};

TEST_F(SdlDialogsTest, EditsByWholeCharactersAndAnswersWithTheField) {
  EXPECT_EQ(dlg.text_input("Name?", "Jo"), 1);
  send(typed("\xC3\xA9"));  // é, two bytes
  EXPECT_EQ(dlg.field(), "Jo\xC3\xA9");
  send(key(SDLK_BACKSPACE));
  EXPECT_EQ(dlg.field(), "Jo");
  send(key(SDLK_BACKSPACE, 0, true));  // held Backspace keeps deleting
  EXPECT_EQ(dlg.field(), "J");
  // Pasted line breaks and tabs become single spaces, other controls and
  // broken UTF-8 go.
  clipboard = "a\r\n\tb\x01\xC3 c\xE2\x82\xAC";
  send(key(SDLK_v, KMOD_LCTRL));
  EXPECT_EQ(dlg.field(), "Ja b c\xE2\x82\xAC");
  send(key(SDLK_RETURN));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].kind, AsyncEvent::Kind::Dialog);
  EXPECT_EQ(answers[0].handle, 1);
  EXPECT_TRUE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "Ja b c\xE2\x82\xAC");
  EXPECT_FALSE(dlg.open());
}

TEST_F(SdlDialogsTest, FieldStopsAtTheLimitInCharactersNotBytes) {
  std::string def;
  for (int i = 0; i < SdlDialogs::kMaxChars + 6; ++i) def += "\xC3\xA9";
  dlg.text_input("Name?", def);
  std::string want;
  for (int i = 0; i < SdlDialogs::kMaxChars; ++i) want += "\xC3\xA9";
  EXPECT_EQ(dlg.field(), want);
  send(typed("x"));
  EXPECT_EQ(dlg.field(), want);
  send(key(SDLK_BACKSPACE));
  send(typed("xy"));  // only one more fits
  EXPECT_EQ(dlg.field(), want.substr(0, want.size() - 2) + "x");
}

TEST_F(SdlDialogsTest, PanelsQueueAndAnswerInOrder) {
  const int a = dlg.text_input("First", "one");
  dlg.message("Hello");
  const int b = dlg.text_input("Second", "two");
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(dlg.field(), "one");
  send(typed("!"));  // goes to the front panel only
  send(key(SDLK_ESCAPE));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].handle, a);
  EXPECT_FALSE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "");  // a cancel carries no text
  EXPECT_TRUE(dlg.open());
  EXPECT_EQ(dlg.field(), "");  // the message is up now
  // A Return held down closes one panel, not the whole queue.
  send(key(SDLK_RETURN));
  send(key(SDLK_RETURN, 0, true));
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(dlg.field(), "two");
  send(key(SDLK_KP_ENTER));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].handle, b);
  EXPECT_EQ(answers[1].text, "two");
  EXPECT_FALSE(dlg.open());
}

TEST_F(SdlDialogsTest, ButtonsActOnAPressAndReleaseOverThem) {
  dlg.text_input("Name?", "Ann");
  // Before the panel was ever drawn there is nothing to hit.
  send(mouse(SDL_MOUSEBUTTONDOWN, 320, 480));
  send(mouse(SDL_MOUSEBUTTONUP, 320, 480));
  EXPECT_TRUE(dlg.open());
  frame();
  const Rect ok = dlg.button(0), cancel = dlg.button(1);
  // Pressed on OK, let go on Cancel: neither.
  send(mouse(SDL_MOUSEBUTTONDOWN, ok.x + 5, ok.y + 5));
  send(mouse(SDL_MOUSEBUTTONUP, cancel.x + 5, cancel.y + 5));
  // The right button does not click.
  send(mouse(SDL_MOUSEBUTTONDOWN, ok.x + 5, ok.y + 5, SDL_BUTTON_RIGHT));
  send(mouse(SDL_MOUSEBUTTONUP, ok.x + 5, ok.y + 5, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(answers.empty());
  click(0);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].confirmed);
  EXPECT_EQ(answers[0].text, "Ann");

  dlg.text_input("Again?", "Bo");
  frame();
  click(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1].confirmed);
}

TEST_F(SdlDialogsTest, PointerMapTurnsWindowPointsIntoViewPixels) {
  dlg.set_pointer_map([](int x, int y) { return std::pair{x / 2.0, y / 2.0}; });
  dlg.message("Hi");
  frame();
  const Rect ok = dlg.button(0);
  send(mouse(SDL_MOUSEBUTTONDOWN, 2 * (ok.x + 10), 2 * (ok.y + 10)));
  send(mouse(SDL_MOUSEBUTTONUP, 2 * (ok.x + 10), 2 * (ok.y + 10)));
  EXPECT_FALSE(dlg.open());
}

TEST_F(SdlDialogsTest, MessageAndRatingCloseWithoutAnswers) {
  dlg.message("Hi");
  dlg.rating("Like it?", "Rate", "Later", "https://example.com/a");
  dlg.rating("Like it?", "Rate", "Later", "https://example.com/b");
  dlg.rating("Like it?", "Rate", "Later", "https://example.com/c");
  frame();
  click(0);  // the message's OK
  frame();
  EXPECT_EQ(dlg.button(1).w > 0, true);  // the rating has two buttons
  click(1);                              // decline
  frame();
  click(0);  // accept
  send(key(SDLK_ESCAPE));
  EXPECT_FALSE(dlg.open());
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/b"});
  EXPECT_TRUE(answers.empty());
}

TEST_F(SdlDialogsTest, OpenPanelKeepsEdgesFromTheGame) {
  // Closed: nothing is taken.
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10)));  // the game's press
  EXPECT_FALSE(send(key(SDLK_SPACE)));

  dlg.message("Hi");
  frame();
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_TRUE(send(wheel));
  EXPECT_TRUE(send(motion));
  EXPECT_TRUE(send(key(SDLK_a)));
  EXPECT_TRUE(send(typed("a")));
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)));
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)));
  // Releases of what the game saw go down go back to it, so nothing stays held.
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONUP, 10, 10)));
  EXPECT_FALSE(send(key_up(SDLK_SPACE)));
  // The window's fullscreen keys still work.
  EXPECT_FALSE(send(key(SDLK_F11)));
  EXPECT_FALSE(send(key(SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(dlg.open());

  // OK pressed by mouse, panel closed by key before the release: the release
  // is still the panel's, or the game would see a release without a press.
  const Rect ok = dlg.button(0);
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONDOWN, ok.x + 5, ok.y + 5)));
  EXPECT_TRUE(send(key(SDLK_ESCAPE)));
  EXPECT_FALSE(dlg.open());
  EXPECT_TRUE(send(mouse(SDL_MOUSEBUTTONUP, ok.x + 5, ok.y + 5)));
  EXPECT_FALSE(send(mouse(SDL_MOUSEBUTTONDOWN, ok.x + 5, ok.y + 5)));
}

TEST_F(SdlDialogsTest, DrawsOverTheWholeViewAndLeavesTheDrawStateAlone) {
  draw.set_view({100, 2000, 640, 960});  // the game's camera
  draw.set_font(Font::fntScore);
  draw.set_colour({1, 2, 3});
  draw.set_halign(HAlign::Right);
  frame();
  EXPECT_TRUE(draw.calls().empty());  // nothing open, nothing drawn

  // Long words, "#" and a line break; 10 px a character.
  dlg.message("Score #1!\n" + std::string(80, 'w') + " end");
  frame();
  const auto& calls = draw.calls();
  ASSERT_FALSE(calls.empty());
  const DrawCall& veil = calls[0];
  EXPECT_EQ(veil.kind, DrawCall::Kind::Rect);
  EXPECT_EQ(veil.colour, kBlack);
  EXPECT_DOUBLE_EQ(veil.alpha, 0.45);
  EXPECT_EQ(veil.view, (Rect{0, 0, 640, 960}));
  EXPECT_DOUBLE_EQ(veil.w, 640);
  EXPECT_DOUBLE_EQ(veil.h, 960);

  const DrawCall* panel = nullptr;
  std::string shown;
  for (const DrawCall& c : calls) {
    if (c.kind == DrawCall::Kind::RoundRect && c.colour == Colour{236, 240, 241}) panel = &c;
    if (c.kind != DrawCall::Kind::Text || c.style.font != Font::fntCoins) continue;
    // The canvas would break lines at "#", so no text call may hold one.
    EXPECT_EQ(c.text.find('#'), std::string::npos) << c.text;
    ASSERT_TRUE(panel);
    EXPECT_GE(c.x, panel->x);
    EXPECT_LE(c.x + 10.0 * static_cast<double>(c.text.size()), panel->w) << c.text;
    shown += c.text;
  }
  EXPECT_EQ(shown, "Score 1!" + std::string(80, 'w') + " end");
  EXPECT_EQ(draw.view(), (Rect{100, 2000, 640, 960}));
  EXPECT_EQ(draw.style().font, Font::fntScore);
  EXPECT_EQ(draw.colour(), (Colour{1, 2, 3}));
  EXPECT_EQ(draw.style().halign, HAlign::Right);
}

}  // namespace
}  // namespace zl

namespace zl {
namespace {

// Everything the panel wrote, in one string.
std::string all_text(const RecordingDraw& d) {
  std::string out;
  for (const DrawCall& c : d.calls())
    if (c.kind == DrawCall::Kind::Text) out += c.text + "|";
  return out;
}

TEST_F(SdlDialogsTest, ASecretFieldShowsStarsButAnswersWithTheText) {
  dlg.masked_input("Token?", "");
  send(typed("s3cr\xC3\xA9t"));
  frame();
  const std::string shown = all_text(draw);
  EXPECT_EQ(shown.find("s3cr"), std::string::npos) << shown;
  EXPECT_NE(shown.find("|******|"), std::string::npos) << shown;
  send(key(SDLK_RETURN));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].text, "s3cr\xC3\xA9t");
}

TEST_F(SdlDialogsTest, AMessageIsLaidOutOnceAndDrawnTheSameEveryFrame) {
  int measured = 0;
  RecordingDraw counting{[&](Font, const std::string& s) {
    ++measured;
    return 10.0 * static_cast<double>(s.size());
  }};
  dlg.message("Hey, " + std::string(300, 'n') + "! Your scores will be synced.");
  counting.begin_frame();
  dlg.draw(counting, 640, 960);
  const std::string first = all_text(counting);
  const int after_first = measured;
  for (int i = 0; i < 5; ++i) {
    counting.begin_frame();
    dlg.draw(counting, 640, 960);
  }
  EXPECT_EQ(all_text(counting), first);
  // Later frames only measure the lines they centre, not the wrap.
  EXPECT_LT(measured - after_first, 5 * after_first / 4);
}

}  // namespace
}  // namespace zl
