/*
 * Holds the GLSL sources of three vertex and fragment pairs: lit meshes, the sky gradient and flat
 * sprites. GlRenderer links them and looks up their uniforms by name, so renaming one here without
 * changing Link silently leaves it unset. The attribute locations must likewise match the pointers
 * set up in Upload and CreateStream. Each string opens with the version directive directly after
 * the parenthesis, because GLSL ES 3.00 requires it on the very first line.
 */
#pragma once

namespace Engine::GlShaders {

// GLSL ES 3.00: the same sources run on desktop GLES 3 and on WebGL2.

// Lit meshes: wrapped diffuse from the key light, a sky/ground hemisphere ambient, a soft rim and a
// faint highlight, for a clean toy-like look.
inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// The normal is normalized again because interpolation shortens it, whereas uLightDirection is
// used as given and must be a unit vector pointing away from the light. Wrapping carries light
// past the edge: a surface square to the light gets 1, one at a right angle gets 0.35 / 1.35,
// about 0.26, and darkness starts at a cosine of -0.35. The hemisphere term takes the top colour
// for normals pointing up, the bottom colour for down and an even mix for sideways. The rim grows
// as the surface turns away from the camera, and the sum is capped at 1.
inline constexpr const char* MeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = -uLightDirection;
  vec3 v = normalize(uCameraPosition - vWorld);
  float wrap = clamp((dot(n, l) + 0.35) / 1.35, 0.0, 1.0);
  vec3 hemisphere = mix(uSkyBottom, uSkyTop, n.y * 0.5 + 0.5);
  vec3 ambient = uAmbient * 0.75 + hemisphere * 0.12;
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * 0.18;
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.12;
  vec3 lit = uColor.rgb * (ambient + uLightColor * wrap * 0.65) + (rim + highlight) * uLightColor;
  fragColor = vec4(min(lit, vec3(1.0)), uColor.a);
}
)";

// The sky: a vertical gradient over the camera's viewport, bottom colour up to the horizon colour a
// little above the middle, then the top colour.
inline constexpr const char* SkyVertex = R"(#version 300 es
out float vHeight;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vHeight = p.y;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex shader turns vertex ids 0, 1 and 2 into the clip-space corners (-1, -1), (3, -1) and
// (-1, 3), one triangle that covers the whole viewport, so vHeight runs from 0 at the bottom to 1
// at the top of what is visible. Both branches give exactly uSkyHorizon at 0.62, so there is no
// seam where they meet; change the constant in one place and they stay joined. At 0.31 the colour
// is halfway between bottom and horizon, at 0.81 halfway between horizon and top.
inline constexpr const char* SkyFragment = R"(#version 300 es
precision highp float;
in float vHeight;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
  const float horizon = 0.62;
  vec3 c = vHeight > horizon
      ? mix(uSkyHorizon, uSkyTop, smoothstep(horizon, 1.0, vHeight))
      : mix(uSkyBottom, uSkyHorizon, smoothstep(0.0, horizon, vHeight));
  fragColor = vec4(c, 1.0);
}
)";

// Flat geometry (UI, text, particles, lines, shadows, decals): the shape comes from aShape.x (see
// SpriteShape), its parameters from aShape.yzw; edges are anti-aliased by screen-space derivatives.
inline constexpr const char* SpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The kind is rounded to an integer and selects how alpha is found; an unlisted kind such as 0
// keeps alpha 1 and fills the whole quad. The shape is passed flat, so a triangle's corners should
// carry the same values. In most branches a signed distance goes through cover, which gives 0.5 on
// the edge and full coverage half a pixel inside. Kind 3 limits its corner radius to half the
// shorter side: at most 2 for a size of 10 by 4. Kind 8 with t = 0.2 fills the ring between radius
// 0.8 and 1. Nearly invisible pixels are discarded.
inline constexpr const char* SpriteFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uFont;
out vec4 fragColor;

// Coverage of a signed distance (negative inside), one pixel of smoothing.
float cover(float d) {
  return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
}

float triangleDistance(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

float segmentDistance(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

// A five-pointed star of outer radius 1, point up; rf is the inner radius as a fraction of it.
float starDistance(vec2 p, float rf) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-0.809016994, -0.587785252);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= 1.0;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, 1.0);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float roundedBoxDistance(vec2 p, vec2 half_, float r) {
  vec2 q = abs(p) - half_ + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  int kind = int(vShape.x + 0.5);
  vec2 p = vUv * 2.0 - 1.0;
  float a = 1.0;
  vec3 color = vColor.rgb;
  if (kind == 1) {
    // Letters with a thin darker outline of their own colour, so they read on any background.
    float dist = texture(uFont, vUv).r;
    float edge = 0.5 - vShape.y;
    float w = max(fwidth(dist) * 0.7, 1e-4);
    float fill = smoothstep(edge - w, edge + w, dist);
    float halo = smoothstep(edge - vShape.z - w, edge - vShape.z + w, dist);
    color = mix(color * 0.3, color, fill);
    a = max(fill, halo * vShape.w);
  } else if (kind == 2) {
    a = cover(length(p) - 1.0);
  } else if (kind == 3) {
    vec2 size = vShape.yz;
    float r = min(vShape.w, 0.5 * min(size.x, size.y));
    vec2 q = abs((vUv - 0.5) * size) - (size * 0.5 - r);
    a = cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  } else if (kind == 4) {
    float d = length(p);
    a = 1.0 - smoothstep(0.15, 1.0, d);
    a *= a;
  } else if (kind == 5) {
    float angle = atan(p.y, p.x);
    float seed = vShape.y * 6.2831853;
    float r = 0.74 + 0.07 * sin(angle * 5.0 + seed) + 0.05 * sin(angle * 9.0 + seed * 2.0) +
              0.04 * sin(angle * 3.0 - seed);
    float body = length(p) - r;
    // A few droplets around the rim.
    float drops = 10.0;
    for (int i = 0; i < 5; ++i) {
      float t = seed + float(i) * 1.2566371 + 0.4 * sin(seed * float(i + 1));
      vec2 c = vec2(cos(t), sin(t)) * (0.86 + 0.06 * sin(seed + float(i)));
      drops = min(drops, length(p - c) - (0.07 + 0.03 * sin(seed * 3.0 + float(i))));
    }
    a = cover(min(body, drops));
  } else if (kind == 6) {
    float d = abs(vUv.y - 0.5) * 2.0;
    a = clamp((1.0 - d) / max(fwidth(d) * 1.5, 1e-4), 0.0, 1.0);
  } else if (kind == 7) {
    a = cover(triangleDistance(vUv, vec2(0.5, 0.95), vec2(0.06, 0.12), vec2(0.94, 0.12)) - 0.04);
  } else if (kind == 8) {
    float t = clamp(vShape.y, 0.01, 1.0);
    a = cover(abs(length(p) - (1.0 - t * 0.5)) - t * 0.5);
  } else if (kind == 9) {
    float d = min(min(segmentDistance(vUv, vec2(0.43, 0.56), vec2(0.43, 0.9)) - 0.085,
                      roundedBoxDistance(vUv - vec2(0.53, 0.34), vec2(0.2, 0.2), 0.09)),
                  segmentDistance(vUv, vec2(0.3, 0.42), vec2(0.2, 0.56)) - 0.065);
    for (int i = 0; i < 3; ++i) {
      float x = 0.55 + float(i) * 0.09;
      d = min(d, segmentDistance(vUv, vec2(x, 0.42), vec2(x, 0.6 - float(i) * 0.04)) - 0.06);
    }
    a = cover(d);
    color = mix(vec3(0.16, 0.18, 0.24), color, cover(d + 0.035));
  } else if (kind == 10) {
    a = cover(starDistance(p, clamp(vShape.y, 0.05, 0.95)));
  }
  a *= vColor.a;
  if (a <= 0.002) discard;
  fragColor = vec4(color, a);
}
)";

}  // namespace Engine::GlShaders
