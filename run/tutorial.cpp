/*
 * Steps through three tutorial messages, one for each opening of the window. OnEnable shows the
 * message that currentMessage selects; NextMessage advances that count, hides the message and
 * tells the run controller that it was closed. Closing the window itself is separate:
 * DestroyTutorial schedules DeactGo, which deactivates the object.
 */
#include "run/tutorial.h"

#include "language_sound/press_button.h"
#include "run/controller.h"
#include "run/run_recorder.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Tutorial)
void Tutorial::Bind(engine::ClassBinder<Tutorial>& bind) {
  bind.Field("controller", &Tutorial::controller)
      .Field("button", &Tutorial::button)
      .Field("angleLogo", &Tutorial::angleLogo)
      .Field("Message1", &Tutorial::Message1)
      .Field("Message2", &Tutorial::Message2)
      .Field("Message3", &Tutorial::Message3)
      .Field("currentMessage", &Tutorial::currentMessage)
      .Method("NextMessage", &Tutorial::NextMessage)
      .Method("DestroyTutorial", &Tutorial::DestroyTutorial)
      .Method("DeactGo", &Tutorial::DeactGo);
}

bool Tutorial::Wired() {
  return Needs("button", button, "Message1", Message1, "Message2", Message2, "Message3", Message3);
}

void Tutorial::OnEnable() {
  if (!Wired())
    return;
  button->object().SetActive(true);
  // Each case also hides the message before it, so at 1 Message1 goes off and Message2 comes on.
  // At 3 the last message is hidden and none takes its place.
  switch (currentMessage) {
    case 0:
      Message1->SetActive(true);
      break;
    case 1:
      Message1->SetActive(false);
      Message2->SetActive(true);
      break;
    case 2:
      Message2->SetActive(false);
      Message3->SetActive(true);
      break;
    case 3:
      Message3->SetActive(false);
      break;
    default:
      break;
  }
}

void Tutorial::NextMessage() {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kTutorialNext);
  // The controller is checked here and not in Wired, because opening the window does not use it.
  if (!Wired() || !Needs("controller", controller))
    return;
  const int shown = currentMessage;
  // The count advances before the controller is called, so a reopening that follows from that call
  // already finds the next message selected.
  currentMessage = shown + 1;
  engine::Object* message = nullptr;
  switch (shown) {
    case 0:
      message = Message1.get();
      break;
    case 1:
      message = Message2.get();
      break;
    case 2:
      message = Message3.get();
      break;
    default:
      // With no message left to close, the controller is not called.
      return;
  }
  message->SetActive(false);
  controller->ClosedTutorial();
}

void Tutorial::DestroyTutorial() {
  Invoke("DeactGo", 1.0f);
}

void Tutorial::DeactGo() {
  object().SetActive(false);
}

}  // namespace starbore
