/*
 * Shows a destructible on the client: whether it can be targeted, its flame and its health bar. An
 * update message sets the state; Update then starts or stops the flame to match. Render queues a
 * bar for the cameras that show the object, and Update does so while it is hidden. The queues are
 * static and shared by all destructibles. RenderHealthBars draws and empties them, so it has to
 * run after the objects have queued their bars for the frame.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"

#include <algorithm>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_MsgData_Destructible_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"

Kelvo_Hashed_List<Vand_ClientEntity_DestructibleObject> Vand_ClientEntity_DestructibleObject::s_xList(
	Vand_ClientEntity_DestructibleObject::kuHashSize);
Vand_ClientEntity_DestructibleObject::HealthBar
	Vand_ClientEntity_DestructibleObject::s_xHealthBar[kuHealthBarCameras][kuHealthBarsPerCamera] = {};
// Only this many entries at the start of each camera's row are valid; InsertHealthBar adds to them
// and RenderHealthBars sets the count back to 0.
u32 Vand_ClientEntity_DestructibleObject::s_uNumberOfHealthBars[kuHealthBarCameras] = {};

namespace
{
constexpr u16 kusMsgHide = 27;
constexpr u16 kusMsgShow = 28;
// The bar floats this far above the object (the world's Y points down).
constexpr f32 kfBarRaise = 2.0f;
// Normalised size of a bar at depth 0; it shrinks to nothing at kfBarVanishingDepth.
constexpr f32 kfBarWidth = 0.1f;
constexpr f32 kfBarHeight = 0.015f;
constexpr f32 kfBarVanishingDepth = 100.0f;

Kelvo_Entity_Client* CreateGameDestructibleTwin(const Kelvo_Message* pxMsg)
{
	return Vand_ClientEntity_DestructibleObject::Create(pxMsg);
}

// ID 0 stands for no effect. Holding the ID, not a pointer, lets the effect end on its own without
// leaving the object a stale address.
Kelvo_PFX_Entity_Effect* FindEffect(u32 uID) { return uID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(uID) : nullptr; }

u32 HealthBarCameras()
{
	const s32 iCameras = Kelvo_Camera::GetNumberOfCameras();
	// The sign is tested before the cast, as -1 would turn into a huge unsigned count. The cap
	// keeps camera indices within the static arrays.
	return iCameras <= 0 ? 0u : std::min(u32(iCameras), Vand_ClientEntity_DestructibleObject::kuHealthBarCameras);
}

// Whether a room the current camera draws holds the shape: a bar is not shown over a room that is not
// drawn. A shape not yet placed in any room counts as seen.
bool InDrawnRoom(const Kelvo_Shape_Instance& rxShape)
{
	const Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	if (rxShape.m_ausModuleList[0] == Kelvo_Shape_Instance::kusNoModule || !rxModules.RenderList)
		return true;
	// Uses the bit of the current camera, so the caller must make its camera current first.
	for (const u16 usModule : rxShape.m_ausModuleList)
		if (usModule != Kelvo_Shape_Instance::kusNoModule && (rxModules.RenderList[usModule] & Kelvo_Camera::s_ucCameraIndexBitFlag))
			return true;
	return false;
}

// Makes the camera current with its viewport and projection.
void MakeCurrent(u32 uCamera)
{
	if (Kelvo_Camera::s_uCameraIndex != uCamera)
		Kelvo_Camera::SetCameraIndex(uCamera);
	// Applied even when the index is unchanged, since RenderHealthBars may have switched to
	// full-screen rendering under the same camera.
	Kelvo_Render::ApplyCameraSettings();
}

void Quad(f32 fX, f32 fY, f32 fW, f32 fH, u32 uColour)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(fX, fY, fW, fH);
	rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
	rxQuad.Colour = uColour;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.Render(true);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ClientEntity_DestructibleObject::CLASSIFICATION,
							  CreateGameDestructibleTwin);

Vand_ClientEntity_DestructibleObject::Vand_ClientEntity_DestructibleObject()
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_DestructibleObject::Vand_ClientEntity_DestructibleObject(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicsObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_DestructibleObject::~Vand_ClientEntity_DestructibleObject()
{
	s_xList.Remove(this);
	// The effect belongs to the particle system and could outlive the object if it were not
	// stopped here.
	if (Kelvo_PFX_Entity_Effect* pxEffect = FindEffect(m_uFlamePFXID))
		pxEffect->Stop(false);
}

Kelvo_Entity_Client* Vand_ClientEntity_DestructibleObject::Create(const Kelvo_Message* pxMsg)
{
	return Vand_CreateTwinFromUpdate<Vand_ClientEntity_DestructibleObject, Vand_MsgData_Destructible_ClientUpdate>(pxMsg);
}

Vand_ClientEntity_DestructibleObject* Vand_ClientEntity_DestructibleObject::FindEntity(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_DestructibleObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}

bool Vand_ClientEntity_DestructibleObject::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case Kelvo_ServerEntity_PhysicalObject::MSG_CLIENT_UPDATE:
		if (const auto* pxData = pxMsg->GetPayload<Vand_MsgData_Destructible_ClientUpdate>())
			ProcessDestructibleUpdate(*pxData, pxMsg->SentTime);
		return true;
	case kusMsgShow:
		// m_bIsTargetable keeps the server's last word and is not changed by show or hide, so a
		// later show can undo a hide. The visibility is tested before the base class handles the
		// message.
		if (m_bIsTargetable && IsInvisible())
			SetTargetable(true);
		break;
	case kusMsgHide:
		if (m_bIsTargetable && !IsInvisible())
			SetTargetable(false);
		break;
	default:
		break;
	}
	return Vand_ClientEntity_PhysicsObject::HandleMessage(pxMsg);
}

void Vand_ClientEntity_DestructibleObject::KeepUpdating(bool bUpdate)
{
	// The list is searched first so that the object is neither added twice nor removed when
	// absent.
	const bool bListed = Kelvo_Entity_Client::s_xUpdateableList.FindIf([this](const Kelvo_Entity_Client& rx) { return &rx == this; });
	if (bUpdate && !bListed)
		AddToUpdateableList();
	else if (!bUpdate && bListed)
		RemoveFromUpdateableList();
}

void Vand_ClientEntity_DestructibleObject::ProcessDestructibleUpdate(const Vand_MsgData_Destructible_ClientUpdate& rxData,
																	 f32 fServerTime)
{
	ProcessPhysicsUpdate(rxData, fServerTime);

	const bool bTargetable = rxData.m_bIsTargetable != 0;
	const bool bHidden = (u32(rxData.m_uPhysicalObjectFlags) & Kelvo_ServerEntity_PhysicalObject::kuFlagHidden) != 0;
	// Compared with the old value, so this must come before the assignments below. A targetable
	// object that is hidden gets false, unless the update's m_bTargetIfHidden is set, which gives
	// true.
	if (bTargetable != m_bIsTargetable || bHidden != IsInvisible())
		SetTargetable(bTargetable && (!bHidden || rxData.m_bTargetIfHidden != 0));

	m_bIsTargetable = bTargetable;
	m_uMobTargetType = rxData.m_uMobTargetType;
	m_fInitialHealth = rxData.m_fInitialHealth;
	// Update makes the flame, so catching fire must put the object on the update list; only the
	// change from not burning does it.
	if (rxData.m_bIsOnFire && !m_bIsOnFire)
		KeepUpdating(true);
	m_bIsOnFire = rxData.m_bIsOnFire != 0;
	m_bShowHealthBar = rxData.m_bShowHealthBar != 0;
	m_bTargetIfHidden = rxData.m_bTargetIfHidden != 0;
	// A hidden object is not drawn, so its bar is queued by its update instead.
	if (IsInvisible() && m_bTargetIfHidden)
		KeepUpdating(m_bShowHealthBar);
}

void Vand_ClientEntity_DestructibleObject::Update()
{
	// A null effect with a set ID means the flame is gone: a burning object gets a new one, any
	// other just has its ID cleared.
	Kelvo_PFX_Entity_Effect* pxFlame = FindEffect(m_uFlamePFXID);
	if (m_bIsOnFire && !pxFlame)
		m_uFlamePFXID = Kelvo_PFX_Entity_Effect::Create(GetCurrentPosition(), GetCurrentOrientation(), kuFireEffect, nullptr,
														kusFireEffectFlags);
	else if (!m_bIsOnFire && m_uFlamePFXID != 0)
	{
		// Its particles fade out on their own.
		if (pxFlame)
			pxFlame->Stop(false);
		m_uFlamePFXID = 0;
	}
	if (IsInvisible() && m_bTargetIfHidden && m_bShowHealthBar)
		PreRenderHealthBar();
	Vand_ClientEntity_PhysicsObject::Update();
}

void Vand_ClientEntity_DestructibleObject::Render()
{
	Vand_ClientEntity_PhysicsObject::Render();
	if (m_bShowHealthBar)
		PreRenderHealthBar();
}

u32 Vand_ClientEntity_DestructibleObject::HealthBarColour(f32 fHealth)
{
	// Both bounds belong to the better colour: 75 of 100 is green, 25 is yellow, 24 is red.
	if (fHealth >= 0.75f)
		return kuBarGreen;
	return fHealth >= 0.25f ? kuBarYellow : kuBarRed;
}

void Vand_ClientEntity_DestructibleObject::InsertHealthBar(u32 uCamera, const HealthBar& rxBar)
{
	HealthBar* pxQueue = s_xHealthBar[uCamera];
	u32& ruCount = s_uNumberOfHealthBars[uCamera];
	u32 uAt = 0;
	// Rows are kept in rising m_ZPos, and an equal bar goes behind those already there: 5 put into
	// 2, 5, 9 lands at index 2. In a full row with no larger m_ZPos the new bar is dropped.
	while (uAt < ruCount && pxQueue[uAt].m_ZPos <= rxBar.m_ZPos)
		++uAt;
	if (uAt == kuHealthBarsPerCamera)
		return;
	// In a full row the shift starts at the last slot, so the bar with the largest m_ZPos is
	// overwritten and nothing is written past the end.
	const u32 uLast = std::min(ruCount, kuHealthBarsPerCamera - 1);
	for (u32 i = uLast; i > uAt; --i)
		pxQueue[i] = pxQueue[i - 1];
	pxQueue[uAt] = rxBar;
	ruCount = std::min(ruCount + 1, kuHealthBarsPerCamera);
}

void Vand_ClientEntity_DestructibleObject::PreRenderHealthBar() const
{
	const u32 uCameras = HealthBarCameras();
	if (uCameras == 0)
		return;
	// The renderer goes on with the camera it had.
	const u32 uWasCurrent = Kelvo_Camera::s_uCameraIndex;
	for (u32 uCamera = 0; uCamera < uCameras; ++uCamera)
	{
		MakeCurrent(uCamera);
		if (!InDrawnRoom(m_xShapeInstance))
			continue;
		// An initial health of 0 (level data may give it) shows an empty fill.
		const f32 fHealth = m_fInitialHealth > 0.0f ? m_fHealth / m_fInitialHealth : 0.0f;
		Kelvo_Vector_3 xScreen = GetCurrentPosition();
		xScreen.y -= kfBarRaise;
		if (!Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xScreen, false) || xScreen.z <= 0.0f)
			continue;
		// At depth 50 the scale is 0.5, so the bar is 0.05 wide and 0.0075 high.
		const f32 s = 1.0f - xScreen.z / kfBarVanishingDepth;
		const f32 fWidth = kfBarWidth * s, fHeight = kfBarHeight * s;
		const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
		const f32 fLeft = 2.0f * rxArea.XOffset + xScreen.x - 0.5f * fWidth;
		// With the top 1.5 heights above the projected point, the bar's lower edge ends half its
		// height above it.
		const f32 fTop = 2.0f * rxArea.YOffset + xScreen.y - 1.5f * fHeight;
		// From a share of the view to viewport units: with an area half of a 640-wide viewport,
		// 0.05 becomes 16.
		const f32 fToX = rxArea.Width * f32(Kelvo_Viewport::Width), fToY = rxArea.Height * f32(Kelvo_Viewport::Height);
		InsertHealthBar(uCamera, {fLeft * fToX, fTop * fToY, fWidth * fToX, fHeight * fToY, fHealth, GetCurrentPosition().z});
	}
	if (uWasCurrent != Kelvo_Camera::s_uCameraIndex)
		MakeCurrent(uWasCurrent);
}

void Vand_ClientEntity_DestructibleObject::RenderHealthBars()
{
	const u32 uCameras = HealthBarCameras();
	const u32 uWasCurrent = Kelvo_Camera::s_uCameraIndex;
	bool bDrawn = false;
	for (u32 uCamera = 0; uCamera < uCameras; ++uCamera)
	{
		// A frame without bars leaves the cameras and the viewport as they are.
		if (s_uNumberOfHealthBars[uCamera] == 0)
			continue;
		MakeCurrent(uCamera);
		Kelvo_Render::Platform_AllowFullScreenRendering();
		// Runs backwards, so bars with a smaller m_ZPos are drawn over larger ones; a count of 3
		// visits 2, 1, 0.
		for (u32 i = s_uNumberOfHealthBars[uCamera]; i-- > 0;)
		{
			const HealthBar& rxBar = s_xHealthBar[uCamera][i];
			Quad(rxBar.m_Left, rxBar.m_Top, rxBar.m_Width, rxBar.m_Height, kuBarBackground);
			// Laid over the background and cut to the health share: at 0.5 the left half is
			// filled.
			Quad(rxBar.m_Left, rxBar.m_Top, rxBar.m_Width * rxBar.m_Health, rxBar.m_Height, HealthBarColour(rxBar.m_Health));
		}
		// Without this the bars would be drawn again next frame and fill the row.
		s_uNumberOfHealthBars[uCamera] = 0;
		bDrawn = true;
	}
	// The renderer goes on with the camera and viewport it had.
	if (bDrawn)
		MakeCurrent(uWasCurrent);
}
