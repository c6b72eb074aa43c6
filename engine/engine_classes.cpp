/*
 * Passes the ClassInfo of each listed component type to ClassRegistry when RegisterEngineClasses
 * is called, not during static initialisation; the list is kept by hand, so a new engine class is
 * not registered here until its StaticClass() joins it.
 */
#include "engine/engine_classes.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_channel.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_model.h"

namespace engine {

void RegisterEngineClasses() {
  // Pointers, because a braced list cannot hold references; the temporary array behind it lives
  // until the loop ends. The base types Component and Behaviour have entries of their own.
  for (const ClassInfo* cls : {&Component::StaticClass(),     &Behaviour::StaticClass(),
                               &Animator::StaticClass(),      &AudioChannel::StaticClass(),
                               &Collider::StaticClass(),      &Rigidbody::StaticClass(),
                               &Camera::StaticClass(),        &MaterialRenderer::StaticClass(),
                               &MeshRenderer::StaticClass(),  &SpriteRenderer::StaticClass(),
                               &LayerRenderer::StaticClass(), &Graphic::StaticClass(),
                               &Image::StaticClass(),         &Label::StaticClass(),
                               &Button::StaticClass(),        &Slider::StaticClass(),
                               &RectTransform::StaticClass(), &Canvas::StaticClass(),
                               &CanvasScaler::StaticClass(),  &BackControl::StaticClass(),
                               &UiModel::StaticClass(),       &TextField::StaticClass()}) {
    // A second call passes the whole list again with no check here, so being idempotent rests on
    // Add.
    ClassRegistry::Add(*cls);
  }
}

}  // namespace engine
