/*
 * Tests the camera's conversions between world, viewport and screen space, its matrices and rays,
 * the checks on its settings, and the choice of the main camera. The fixture owns a current
 * context, and MakeCamera builds cameras in its scene with a fixed field of view and pixel rect,
 * so that expected positions can be worked out by hand. Viewport coordinates run from 0 to 1 and
 * screen coordinates are pixels; in both, z carries the depth in front of the camera. Most
 * conversions are checked in both directions or against a second way of computing the same point.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Plane.h"
#include "engine/ui/Screen.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace Engine {
namespace {

using testing::Near;

class CameraTest : public ::testing::Test {
 protected:
  // Camera::Main() and the Screen calls take no context, so the fixture's own is made current
  // before a test body runs.
  CameraTest() { context.MakeCurrent(); }

  // The default tag is the one Camera::Main() looks for; pass another to make a camera it must
  // ignore.
  Camera& MakeCamera(Vector3 position, Quaternion rotation, const char* tag = "MainCamera") {
    GameObject& go = context.scene().CreateGameObject("Camera");
    go.SetTag(tag);
    go.transform().SetPositionAndRotation(position, rotation);
    Camera& camera = go.AddComponent<Camera>();
    camera.SetFieldOfView(60.0f);
    // An explicit rect stops the camera from following the screen size. 1000 by 2000 gives an
    // aspect of 0.5, which the expected values below rely on.
    camera.SetPixelRect(Rect(0.0f, 0.0f, 1000.0f, 2000.0f));
    return camera;
  }
  // RunFrame takes an absolute time, so now has to keep growing by one frame of 1/60 s.
  void Step() { context.RunFrame(now += 1.0 / 60.0); }

  Context context;
  double now = 0.0;
};

// A camera at (0, 0, -10) looking down +Z with a 60° vertical view and a 1:2 screen: at depth d
// the view is d·tan30 high each side of the centre and half that wide.
TEST_F(CameraTest, ViewportCornersAndCentreMapToTheFrustum) {
  Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f}, Quaternion::Identity());
  const float d = 4.0f;
  // At depth 4 this is 4 times 0.577, about 2.31, and w is about 1.15. The world z is -10 + 4 = -6
  // for every point.
  const float h = d * std::tan(30.0f * Mathf::Deg2Rad);
  const float w = h * 0.5f;
  struct Case {
    Vector3 viewport;
    Vector3 world;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, d}, {-w, -h, -6.0f}},     {{1.0f, 0.0f, d}, {w, -h, -6.0f}},
      {{0.0f, 1.0f, d}, {-w, h, -6.0f}},      {{1.0f, 1.0f, d}, {w, h, -6.0f}},
      {{0.5f, 0.5f, d}, {0.0f, 0.0f, -6.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewport.ToString());
    EXPECT_TRUE(Near(camera.ViewportToWorldPoint(c.viewport), c.world, 1e-4f));
    EXPECT_TRUE(Near(camera.WorldToViewportPoint(c.world), c.viewport, 1e-5f));
  }
}

// Looking down at the ground: right stays right, farther is higher up the screen.
TEST_F(CameraTest, TiltedCameraKeepsScreenDirections) {
  Camera& camera = MakeCamera({0.0f, 10.0f, -10.0f}, Quaternion::Euler(45.0f, 0.0f, 0.0f));
  // The origin lies 10 below and 10 ahead of the camera, exactly on a view axis tilted down by 45
  // degrees. It therefore lands in the centre, at a depth of 10 times the root of 2, about 14.14.
  Vector3 centre = camera.WorldToViewportPoint(Vector3::Zero());
  EXPECT_TRUE(Near(centre, {0.5f, 0.5f, 10.0f * std::sqrt(2.0f)}, 1e-4f));
  EXPECT_GT(camera.WorldToViewportPoint({1.0f, 0.0f, 0.0f}).x, 0.5f);
  EXPECT_LT(camera.WorldToViewportPoint({-1.0f, 0.0f, 0.0f}).x, 0.5f);
  EXPECT_GT(camera.WorldToViewportPoint({0.0f, 0.0f, 2.0f}).y, 0.5f);
  EXPECT_LT(camera.WorldToViewportPoint({0.0f, 0.0f, -2.0f}).y, 0.5f);
}

TEST_F(CameraTest, ScreenIsThePixelRectWithYUp) {
  Camera& camera = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  // A rect that does not start at 0 shows whether the offset is applied: viewport (0.05, 0.95)
  // becomes 100 + 50 = 150 and 50 + 1900 = 1950. The depth passes through unchanged.
  camera.SetPixelRect(Rect(100.0f, 50.0f, 1000.0f, 2000.0f));
  struct Case {
    Vector3 viewport;
    Vector3 screen;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 3.0f}, {100.0f, 50.0f, 3.0f}},
      {{1.0f, 1.0f, 3.0f}, {1100.0f, 2050.0f, 3.0f}},
      {{0.5f, 0.5f, 3.0f}, {600.0f, 1050.0f, 3.0f}},
      {{0.05f, 0.95f, 1.0f}, {150.0f, 1950.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(camera.ViewportToScreenPoint(c.viewport), c.screen, 1e-3f));
    EXPECT_TRUE(Near(camera.ScreenToViewportPoint(c.screen), c.viewport, 1e-6f));
  }
}

TEST_F(CameraTest, PixelRectFollowsTheScreenUntilSet) {
  // Built without MakeCamera, because that sets a pixel rect and this test needs a camera that has
  // none yet.
  GameObject& go = context.scene().CreateGameObject("Camera");
  Camera& camera = go.AddComponent<Camera>();
  EXPECT_EQ(camera.PixelRect(), Rect(0.0f, 0.0f, Screen::DefaultWidth, Screen::DefaultHeight));
  Screen::SetResolution(720, 1280);
  EXPECT_EQ(camera.PixelRect(), Rect(0.0f, 0.0f, 720.0f, 1280.0f));
  EXPECT_FLOAT_EQ(camera.Aspect(), 720.0f / 1280.0f);
  EXPECT_TRUE(Near(camera.ViewportToScreenPoint({1.0f, 1.0f, 0.0f}), {720.0f, 1280.0f, 0.0f}));
  Screen::Reset();
  // From here the camera keeps its own rect, so the next change of resolution must leave its width
  // at 400.
  camera.SetPixelRect(Rect(0.0f, 0.0f, 400.0f, 300.0f));
  Screen::SetResolution(720, 1280);
  EXPECT_EQ(camera.PixelWidth(), 400);
}

TEST_F(CameraTest, WorldScreenWorldRoundTrip) {
  // Turned about all three axes and placed off the origin, so that a mistake in one axis or in the
  // order of rotations is not hidden by symmetry.
  Camera& camera = MakeCamera({3.0f, 12.0f, -9.0f}, Quaternion::Euler(50.0f, -20.0f, 5.0f));
  camera.SetPixelRect(Rect(0.0f, 0.0f, 1170.0f, 2532.0f));
  const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {2.5f, 0.0f, 1.0f}, {-4.0f, 1.0f, 3.0f}, {1.0f, -2.0f, 6.0f}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(p.ToString());
    // The z of the result is the depth, and ScreenToWorldPoint needs it to pick one point along
    // the pixel's line, so the vector goes back unchanged.
    Vector3 screen = camera.WorldToScreenPoint(p);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), p, 1e-3f));
  }
}

// The renderer's matrices must put a point where the conversions say it is.
TEST_F(CameraTest, ViewProjectionAgreesWithViewport) {
  Camera& camera = MakeCamera({3.0f, 12.0f, -9.0f}, Quaternion::Euler(50.0f, -20.0f, 5.0f));
  const Vector3 p{2.5f, 0.0f, 1.0f};
  Vector4 clip = camera.ViewProjectionMatrix() * Vector4(p.x, p.y, p.z, 1.0f);
  // Dividing by w gives -1 to 1, and halving and adding 0.5 turns that into the viewport's 0 to 1.
  // The w itself is the depth in front of the camera, so it is compared with the viewport z.
  Vector3 fromMatrix{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.w};
  EXPECT_TRUE(Near(fromMatrix, camera.WorldToViewportPoint(p), 1e-4f));
  // The two matrices must be inverses: a point taken through one and then the other comes back to
  // itself.
  EXPECT_TRUE(
      Near(camera.WorldToCameraMatrix().MultiplyPoint3x4(camera.CameraToWorldMatrix().MultiplyPoint3x4(p)), p,
           1e-4f));
  // Depth between the clip planes lands inside GL's depth range.
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(CameraTest, RayThroughTheCentreRunsAlongTheLookDirection) {
  Camera& camera = MakeCamera({0.0f, 10.0f, -10.0f}, Quaternion::Euler(45.0f, 30.0f, 0.0f));
  Vector3 forward = camera.transform().Forward();
  // (500, 1000) is the centre of the 1000 by 2000 rect.
  Ray ray = camera.ScreenPointToRay({500.0f, 1000.0f, 0.0f});
  EXPECT_TRUE(Near(ray.Direction(), forward, 1e-5f));
  // Rays begin on the near clip plane and not at the camera's position, so a distance along a ray
  // is counted from there.
  EXPECT_TRUE(Near(ray.Origin(), camera.transform().Position() + forward * camera.NearClipPlane(), 1e-4f));
  // Any screen point's ray meets the ground where that pixel shows it.
  Vector3 ground = {1.5f, 0.0f, 2.0f};
  Ray toGround = camera.ScreenPointToRay(camera.WorldToScreenPoint(ground));
  // The plane is the ground at height 0. Raycast gives an optional distance along the ray, empty
  // when there is no hit, and GetPoint turns that distance into a position.
  auto hit = Plane(Vector3::Up(), 0.0f).Raycast(toGround);
  ASSERT_TRUE(hit.has_value());
  EXPECT_TRUE(Near(toGround.GetPoint(*hit), ground, 1e-3f));
}

TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
  Camera& camera = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  // This point has a depth of 0, where a plain perspective division would give infinity. x and y
  // need only be finite, while the depth must stay exactly 0.
  Vector3 v = camera.WorldToViewportPoint({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  EXPECT_EQ(v.z, 0.0f);
  // Behind the camera comes out with a negative depth.
  EXPECT_LT(camera.WorldToViewportPoint({0.0f, 0.0f, -3.0f}).z, 0.0f);
}

TEST_F(CameraTest, RefusesBadSettings) {
  Camera& camera = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  LogCapture log;
  // A rect without width and a NaN angle are each refused with one logged error, and the values
  // set by MakeCamera stay.
  camera.SetPixelRect(Rect(0.0f, 0.0f, 0.0f, 100.0f));
  camera.SetFieldOfView(std::nanf(""));
  EXPECT_EQ(log.Count(LogType::Error), 2u);
  EXPECT_EQ(camera.PixelRect(), Rect(0.0f, 0.0f, 1000.0f, 2000.0f));
  EXPECT_EQ(camera.FieldOfView(), 60.0f);
  // Whatever far distance is asked for, the far plane has to end up beyond the near one, or the
  // projection would have no depth range.
  camera.SetFarClipPlane(0.1f);
  EXPECT_GT(camera.FarClipPlane(), camera.NearClipPlane());
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(), nullptr);
  MakeCamera(Vector3::Zero(), Quaternion::Identity(), "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);

  // These two carry the right tag but fail one condition each: one is disabled, the other sits on
  // an inactive object.
  Camera& disabled = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  inactive.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);

  Camera& first = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  Camera& second = MakeCamera(Vector3::Zero(), Quaternion::Identity());
  EXPECT_EQ(Camera::Main(), &first);
  // The order goes by creation and not by the time of enabling, so the older camera takes over
  // from first as soon as it is enabled.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &disabled);

  // The object still exists until the frame ends, so Main() has to pass over it on the strength of
  // the request alone.
  Destroy(disabled.gameObject());
  EXPECT_EQ(Camera::Main(), &first) << "a camera being destroyed is no longer the main one";
  first.gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), &second);
  // The frame carries out the pending destruction, after which the answer must be the same.
  Step();
  EXPECT_EQ(Camera::Main(), &second);
}

}  // namespace
}  // namespace Engine
