/*
 * Builds the GLSL source of the renderer's programs, each function returning the two shader texts
 * with the names of their attributes and uniforms. A name's position in its list is the number the
 * draw code addresses it by, so the uniform lists must keep the order of the enums in shaders.h
 * and the attribute lists that of the vertex layouts. Reordering one side alone would feed values
 * to the wrong variables.
 */
#include "engine/render/shaders.h"

namespace engine::shaders {
namespace {

// Sprites and the interface both draw a texel times the vertex's colour.
constexpr const char* kTintedTexture = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }
)";

}  // namespace

// The vertex shader boils light and fog down to a factor, v_color, and a term, v_add, for the
// fragment shader to apply to the texel. With u_fog at (10, 30) and a vertex 20 away, fog is 0.5:
// tint and highlight are halved and half the fog colour is added. u_lighting at 0 turns the light
// white and drops the highlight, while emission and fog still count.
ProgramSource Lit() {
  ProgramSource source;
  // u_light_direction is used as given, so it has to be a unit vector pointing towards the light.
  // The small floors under the divisors keep a vertex at the camera, or a fog whose start equals
  // its end, from dividing by zero.
  source.vertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform vec3 u_normal_scale;
uniform vec3 u_camera;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_rim_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_specular;
uniform float u_lighting;
uniform vec2 u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_uv_offset;
varying vec2 v_uv;
varying vec4 v_color;
varying vec3 v_add;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 normal = normalize((u_model * vec4(a_normal * u_normal_scale, 0.0)).xyz);
  vec3 to_eye = u_camera - world.xyz;
  float distance = length(to_eye);
  vec3 eye = to_eye / max(distance, 0.0001);
  // Two-sided: the tube is seen from inside, pieces from outside.
  if (dot(normal, eye) < 0.0) normal = -normal;
  float diffuse = max(dot(normal, u_light_direction), 0.0);
  float facing = max(dot(normal, eye), 0.0);
  float rim = pow(1.0 - facing, 3.0);
  vec3 halfway = normalize(u_light_direction + eye);
  float shine = u_specular * pow(max(dot(normal, halfway), 0.0), 24.0);
  vec3 light = u_ambient + u_light_color * diffuse + u_rim_color * rim;
  light = mix(vec3(1.0), light, u_lighting);
  // Emission is light of the surface's own: it glows as bright as its texture and vertex colour.
  vec3 tint = a_color.rgb * (u_color.rgb * light + u_emission);
  float fog = clamp((distance - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  // The fog's mix and the highlight are folded in here, so a pixel costs one multiply and one
  // add after its texel: mix(texel * tint + shine, fog colour, fog) rearranged.
  v_color = vec4(tint * (1.0 - fog), a_color.a * u_color.a);
  v_add = vec3(shine * u_lighting * (1.0 - fog)) + u_fog_color * fog;
  v_uv = a_uv + u_uv_offset;
  gl_Position = u_view_projection * world;
}
)";
  source.fragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
varying vec3 v_add;
void main() {
  vec4 c = texture2D(u_texture, v_uv) * v_color;
  gl_FragColor = vec4(c.rgb + v_add, c.a);
}
)";
  source.attributes = {"a_position", "a_normal", "a_uv", "a_color"};
  source.uniforms = {
      "u_view_projection", "u_model",    "u_normal_scale", "u_camera",    "u_light_direction",
      "u_light_color",     "u_ambient",  "u_rim_color",    "u_color",     "u_emission",
      "u_specular",        "u_lighting", "u_fog",          "u_fog_color", "u_uv_offset",
      "u_texture"};
  return source;
}

// The zero w drops the model's translation, so a view projection that leaves out the camera's
// position keeps the sky centred on the viewer. Setting z to w * u_depth makes the depth after the
// divide u_depth itself: w = 50 and 0.998 give 49.9, then 0.998 again.
ProgramSource Sky() {
  ProgramSource source;
  source.vertex = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform float u_depth;
uniform vec2 u_uv_offset;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv + u_uv_offset;
  v_color = a_color;
  vec4 p = u_view_projection * vec4((u_model * vec4(a_position, 0.0)).xyz, 1.0);
  // Pinned just inside the far plane: drawn after the scene, it fills only what nothing covers.
  gl_Position = vec4(p.xy, p.w * u_depth, p.w);
}
)";
  source.fragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color * u_color; }
)";
  // The same order as in Lit, so a mesh laid out for one program fits the other; a_normal holds
  // its place in the list.
  source.attributes = {"a_position", "a_normal", "a_uv", "a_color"};
  source.uniforms = {"u_view_projection", "u_model",   "u_color",
                     "u_depth",           "u_texture", "u_uv_offset"};
  return source;
}

ProgramSource Sprite() {
  ProgramSource source;
  source.vertex = R"(
attribute vec3 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_view_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";
  source.fragment = kTintedTexture;
  source.attributes = {"a_position", "a_uv", "a_color"};
  source.uniforms = {"u_view_projection", "u_texture"};
  return source;
}

// Pixels become clip space with y going up from the bottom: on a target 800 wide, x = 200 gives
// 0.25 * 2 - 1 = -0.5.
ProgramSource Ui() {
  ProgramSource source;
  source.vertex = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
  source.fragment = kTintedTexture;
  source.attributes = {"a_position", "a_uv", "a_color"};
  source.uniforms = {"u_screen", "u_texture"};
  return source;
}

ProgramSource UiSolid() {
  ProgramSource source;
  source.vertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
  source.fragment = R"(
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";
  // With no a_uv in the list the colour is attribute 1 here, not 2 as in Ui, so the two programs
  // need different vertex layouts.
  source.attributes = {"a_position", "a_color"};
  source.uniforms = {"u_screen"};
  return source;
}

}  // namespace engine::shaders
