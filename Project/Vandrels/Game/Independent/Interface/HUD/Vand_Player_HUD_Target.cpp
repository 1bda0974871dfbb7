// The markers round a player's locked target: red corner brackets hugging the projection of the
// target's model (or sized from its distance without one) and, for a destructible target, a small
// health bar above them; drawn straight to the screen with the renderer's overlay quad.
#include <algorithm>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

namespace
{
// FindLive answers null for this number without searching, so it stands for having no target.
constexpr u32 kuNoGuid = 999;
constexpr f32 kfAnchorLift = 2.0f;
// Fractions of the view, not pixels; the brackets of a target partly outside are pulled in to
// these edges.
constexpr f32 kfBoxMinX = 0.05f, kfBoxMaxX = 0.95f, kfBoxMinY = 0.115f, kfBoxMaxY = 0.9f;
constexpr f32 kfBarWidth = 0.1f, kfBarHeight = 0.015f, kfBarLeft = 0.05f, kfBarAbove = 0.0225f;
constexpr u32 kuBarBackground = 0x80000000u, kuBarFill = 0xFF00FF00u, kuBracketColour = 0xFFFF0000u;
constexpr f32 kfThickness = 0.005f, kfArmOfBox = 0.25f, kfArmWithoutBox = 0.025f;
constexpr f32 kfHalfWidthWithoutBox = 0.5f, kfHeightWithoutBox = 2.5f;

// Passes over entities that are about to be destroyed, so a dying target is treated like a missing
// one.
template <class T> T* FindLive(const Kelvo_Hashed_List<T>& rxList, u32 uGuid)
{
	if (uGuid == kuNoGuid)
		return nullptr;
	return rxList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Sets only the rectangle and colour of the shared overlay object. Texture and translucency stay
// as the caller left them, so they must be set before the first quad.
void Quad(f32 x, f32 y, f32 w, f32 h, u32 uColour)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(x, y, w, h);
	rxQuad.Colour = uColour;
	rxQuad.Render(true);
}
} // namespace

void Vand_Player_HUD::MakePlayersCameraCurrent() const
{
	const Vand_ClientEntity_Player* pxPlayer = dynamic_cast<const Vand_ClientEntity_Player*>(m_pxActor);
	const u32 uCamera = pxPlayer && pxPlayer->m_pxGameCamera ? u32(pxPlayer->m_pxGameCamera->m_iCameraIndex) : 0;
	// A negative index turns into a huge unsigned value and fails the range test, which leaves the
	// current camera in place. The settings are applied below even when the index did not change.
	if (uCamera != Kelvo_Camera::s_uCameraIndex && uCamera < Kelvo_Camera::kuNumberOfCameraSlots)
		Kelvo_Camera::SetCameraIndex(uCamera);
	Kelvo_Render::Platform_ApplyCameraSettings();
}

// Draws only while the targeted entity is also the locked one, which is why both flags are passed
// as true.
void Vand_Player_HUD::RenderTarget()
{
	const Vand_ClientEntity_Player* pxPlayer = dynamic_cast<const Vand_ClientEntity_Player*>(GetActor());
	if (!pxPlayer)
		return;
	const u32 uTarget = pxPlayer->GetTargetGuid();
	const Vand_ClientEntity_PhysicalObject* pxTarget = FindLive(Vand_ClientEntity_PhysicalObject::s_xList, uTarget);
	if (pxTarget && pxPlayer->GetLockedGuid() == uTarget)
		RenderLockedHUD(pxTarget, true, true);
}

// Works in fractions of the view until the anchor has been projected, then in pixels. Without
// bLocked the health bar is left out and the brackets are half as thick.
void Vand_Player_HUD::RenderLockedHUD(const Vand_ClientEntity_PhysicalObject* pxTarget, bool bBrackets, bool bLocked)
{
	if (!pxTarget)
		return;
	// Has to come before the projections and the viewing area below, since both use the current
	// camera.
	MakePlayersCameraCurrent();

	// A target without its server object counts as destructible at an initial health of 100.
	f32 fInitialHealth = 100.0f;
	bool bDestructible = true;
	if (const Vand_ServerEntity_PhysicalObject* pxServer =
			FindLive(Vand_ServerEntity_PhysicalObject::s_xList, pxTarget->GetGuid()))
	{
		fInitialHealth = pxServer->m_fInitialHealth;
		bDestructible = (pxServer->m_uFlags & Kelvo_ServerEntity_PhysicalObject::kuIsDestructible) != 0;
	}
	// An initial health of 200 and a health of 50 give 0.25; an initial health of 0 gives an empty
	// bar instead of a division by zero.
	const f32 fFraction = fInitialHealth == 0.0f ? 0.0f : (1.0f / fInitialHealth) * pxTarget->m_fHealth;

	Kelvo_Render::Platform_AllowFullScreenRendering();
	Kelvo_Vector_3 xAnchor = pxTarget->GetCurrentPosition();
	// Without a model this point becomes the top edge of the brackets, which extend downwards from
	// it.
	xAnchor.y -= kfAnchorLift;

	// The box of the model's eight projected corners, held inside the view's margins.
	f32 fMinX = 1e30f, fMinY = 1e30f, fMaxX = -1e30f, fMaxY = -1e30f;
	const Kelvo_Animation* pxAnimation = pxTarget->GetShapeInstance().m_pxAnimation;
	const bool bBox = pxAnimation && pxAnimation->Skin;
	if (bBox)
	{
		const Kelvo_Bounding_Box& rxBB = pxAnimation->Skin->m_xBB;
		const Kelvo_Matrix_3x3& rxM = pxTarget->GetCurrentOrientation();
		const Kelvo_Vector_3& rxP = pxTarget->GetCurrentPosition();
		// The three low bits of the counter choose the maximum or minimum per axis: corner 5,
		// binary 101, is MaxX, MinY, MaxZ.
		for (u32 uCorner = 0; uCorner < 8; ++uCorner)
		{
			const Kelvo_Vector_3 xCorner((uCorner & 1) ? rxBB.MaxX : rxBB.MinX, (uCorner & 2) ? rxBB.MaxY : rxBB.MinY,
										 (uCorner & 4) ? rxBB.MaxZ : rxBB.MinZ);
			Kelvo_Vector_3 xPoint = xCorner * rxM + rxP; // each coordinate a row of M times the corner
			Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xPoint, false);
			fMinX = std::min(fMinX, xPoint.x);
			fMaxX = std::max(fMaxX, xPoint.x);
			fMinY = std::min(fMinY, xPoint.y);
			fMaxY = std::max(fMaxY, xPoint.y);
		}
		fMaxX = std::min(fMaxX, kfBoxMaxX);
		fMinX = std::max(fMinX, kfBoxMinX);
		fMaxY = std::min(fMaxY, kfBoxMaxY);
		fMinY = std::max(fMinY, kfBoxMinY);
	}
	// Without a model the four edges still hold their huge starting values here; the code below
	// then uses the anchor instead.
	const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
	fMinX += 2.0f * rxArea.XOffset;
	fMaxX += 2.0f * rxArea.XOffset;
	fMinY += rxArea.YOffset;
	fMaxY += rxArea.YOffset;

	// Nothing for an anchor off the screen or behind the camera.
	if (!Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xAnchor, false) || xAnchor.z <= 0.0f)
		return;
	// The view's size in pixels: a view half as wide as a 1280 pixel viewport gives W = 640, and a
	// health bar 64 pixels wide.
	const f32 W = rxArea.Width * f32(Kelvo_Viewport::Width);
	const f32 Hp = rxArea.Height * f32(Kelvo_Viewport::Height);

	// kfBarLeft is half of kfBarWidth, which centres the bar: edges at 0.4 and 0.6 give a bar from
	// 0.45 to 0.55.
	const f32 fBarX = bBox ? W * (fMinX + 0.5f * (fMaxX - fMinX) - kfBarLeft) : W * (xAnchor.x - kfBarLeft);
	const f32 fBarY = bBox ? Hp * (fMinY - kfBarAbove) : Hp * (xAnchor.y - kfBarAbove);
	Kelvo_Render::Overlay.TextureIndex = -1;
	Kelvo_Render::Overlay.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	if (bLocked && bDestructible)
	{
		Quad(fBarX, fBarY, kfBarWidth * W, kfBarHeight * Hp, kuBarBackground);
		// Drawn second and from the same left edge, so the fill covers the background and shrinks
		// towards the left.
		Quad(fBarX, fBarY, fFraction * kfBarWidth * W, kfBarHeight * Hp, kuBarFill);
	}
	if (bBrackets)
	{
		// Taken from the width for both directions, so horizontal and vertical strokes are equally
		// thick in pixels.
		const f32 t = bLocked ? kfThickness * W : 0.5f * kfThickness * W;
		f32 fLeft, fRight, fTop, fLower, L;
		if (bBox)
		{
			fLeft = W * fMinX;
			fTop = Hp * fMinY;
			fRight = W * fMaxX;
			fLower = Hp * fMaxY;
			// A quarter of the shorter side keeps the arms of neighbouring corners apart: a box of
			// 200 by 80 pixels gets arms of 20.
			L = kfArmOfBox * std::min(fRight - fLeft, fLower - fTop);
		}
		else
		{
			// The early return above guarantees a depth greater than 0. At depth 10 the brackets
			// span 0.1 of the view's width and 0.25 of its height.
			const f32 d = 1.0f / xAnchor.z;
			fLeft = W * (xAnchor.x - kfHalfWidthWithoutBox * d);
			fRight = W * (xAnchor.x + kfHalfWidthWithoutBox * d);
			fTop = Hp * xAnchor.y;
			fLower = Hp * (xAnchor.y + kfHeightWithoutBox * d);
			L = kfArmWithoutBox * W;
		}
		// Two quads per corner, one lying and one standing. Subtracting L or t at the right and
		// lower edges keeps every stroke inside the rectangle.
		Quad(fLeft, fTop, L, t, kuBracketColour);
		Quad(fLeft, fTop, t, L, kuBracketColour);
		Quad(fRight - L, fTop, L, t, kuBracketColour);
		Quad(fRight - t, fTop, t, L, kuBracketColour);
		Quad(fLeft, fLower - t, L, t, kuBracketColour);
		Quad(fLeft, fLower - L, t, L, kuBracketColour);
		Quad(fRight - L, fLower - t, L, t, kuBracketColour);
		Quad(fRight - t, fLower - L, t, L, kuBracketColour);
		// Receives the edges in pixels, and only when brackets were drawn.
		RenderPlayerSpecificTarget(fLeft, fRight, fTop, fLower);
	}
	Kelvo_Render::Platform_FlushDisplay();
}
