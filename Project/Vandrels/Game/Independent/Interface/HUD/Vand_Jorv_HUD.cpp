/*
 * Drives Jorv's HUD page and, in the wings game type, draws a flight display by hand over the
 * page. Update turns the character's ammunition, slingshot level and nearby grapple point into
 * static flags and a count for the page. Render draws the page through the base class and then
 * adds the strip of height icons and an arrow to the next ring. The ring being tracked is kept in
 * statics from frame to frame and reset by the constructor. The flags, too, are shared by the
 * whole class.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Parachute.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
constexpr u32 kuCoupon = 19; // VAND_PU_JORVCOUPON

// The flight display: opaque white quads; the strip's top in world units and its pixels a unit; the
// icons' size, the arrow's centre and size in pixels.
constexpr u32 kuFlightColour = 0xFFFFFFFFu;
// Smaller distances lie lower on the strip: 1940 is at pixel 0 and 440 at (1940 - 440) / 5 = 300.
constexpr f32 kfStripTop = 1940.0f;
constexpr f32 kfStripScale = 1.0f / 5.0f;
constexpr f32 kfIconSize = 64.0f;
constexpr f32 kfArrowX = 100.0f, kfArrowY = 380.0f, kfArrowSize = 128.0f;

// The icon flag of a slingshot ammunition kind; null for a kind without an icon.
bool* AmmoIconOf(u32 uKind)
{
	// The single link between ammunition kinds and icons: Update uses it both to clear the icons
	// and to light one. A new kind with an icon needs a case here and a number within the range of
	// Update's clearing loop.
	switch (uKind)
	{
	case VAND_PROJECTILE_EGG:
		return &Vand_Jorv_HUD::s_bJorvEggAmmoVisible;
	case VAND_PROJECTILE_GEODE:
		return &Vand_Jorv_HUD::s_bJorvGeodeAmmoVisible;
	case VAND_PROJECTILE_PILL:
		return &Vand_Jorv_HUD::s_bJorvPillAmmoVisible;
	case VAND_PROJECTILE_PINECONE:
		return &Vand_Jorv_HUD::s_bJorvPineconeAmmoVisible;
	case VAND_PROJECTILE_TUNATIN:
		return &Vand_Jorv_HUD::s_bJorvCorkAmmoVisible;
	case VAND_PROJECTILE_BASEBALL:
		return &Vand_Jorv_HUD::s_bJorvBaseballAmmoVisible;
	case VAND_PROJECTILE_M80:
		return &Vand_Jorv_HUD::s_bJorvM80AmmoVisible;
	case VAND_PROJECTILE_GOLDBRICK:
		return &Vand_Jorv_HUD::s_bJorvGoldbrickAmmoVisible;
	default:
		return nullptr;
	}
}
} // namespace

bool Vand_Jorv_HUD::s_bHUDVisible = false;
bool Vand_Jorv_HUD::s_bNearHook = false;
bool Vand_Jorv_HUD::s_bCatapultVisible = true;
u32 Vand_Jorv_HUD::s_uCatapultLevel = 1;
bool Vand_Jorv_HUD::s_bJorvEggAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvGeodeAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvPillAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvPineconeAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvCorkAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvBaseballAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvM80AmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvGoldbrickAmmoVisible = false;
bool Vand_Jorv_HUD::s_bJorvman2WasAvailable = false;
bool Vand_Jorv_HUD::s_bSlingshot2WasAvailable = false;
// Keys are upper case: the current level's name is compared in upper case.
Vand_CollectibleTracking Vand_Jorv_HUD::s_axCollectibles[Vand_CollectibleTracking::kiNumRows] = {
	Vand_CollectibleRow("02_HWY", {1, 2, 3, 4, 5}),
	Vand_CollectibleRow("03_LIBA", {6, 7, 8, 9, 10, 11}),
	Vand_CollectibleRow("04_YRD", {13, 14, 15, 16, 17, 18}),
	Vand_CollectibleRow("06_SHD", {20, 21, 22, 23, 24, 25}),
	Vand_CollectibleRow("07_PNDA", {27, 28, 29, 30}),
	Vand_CollectibleRow("08_ORC", {32, 33, 34, 35, 36, 37, 38, 39}),
	Vand_CollectibleRow("09_GRNA", {41, 42, 43}),
	Vand_CollectibleRow("10_ARC", {45, 46, 47, 48}),
	Vand_CollectibleRow("13_CSTA", {50, 51, 52, 53, 54, 55, 56, 57, 58}),
	Vand_CollectibleRow("15_SPCA", {60, 61, 62, 63, 64}),
	Vand_CollectibleRow("16_FINA", {66, 67, 68, 69, 70, 71}),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
};

// 999 means that no ring is tracked. The huge position makes the test for a reached ring true at
// the first flight frame, which starts the first search, and the huge distance lets any ring
// behind the player qualify in it.
u32 Vand_Jorv_HUD::s_xNextRingGuid = 999;
f32 Vand_Jorv_HUD::s_fNextRingX = 1e30f;
f32 Vand_Jorv_HUD::s_fNextRingDistance = 1e30f;
// Left edges of the icons, counted from the right side of the screen. Parachutes stand 13 pixels
// to the right of the player's icon, so that the two overlap but can be told apart.
const f32 Vand_Jorv_HUD::fJORV_X = Vand_Jorv_HUD::fSCREEN_WIDTH - 97.0f;
const f32 Vand_Jorv_HUD::fPARACHUTE_X = Vand_Jorv_HUD::fSCREEN_WIDTH - 84.0f;

// Registers the page's flags under the console names. Update sets them again from the game, so a
// typed value lasts only until the next Update with a Jorv actor.
void Vand_Jorv_HUD::SetupStatics()
{
	typedef Kelvo_CommandConsole C;
	const C::REMOVE R = C::REMOVE_AT_SHUTDOWN;
	C::AddVar(u"HUD.Jorv.Visible", &s_bHUDVisible, R, 0);
	C::AddVar(u"HUD.Jorv.NearHook", &s_bNearHook, R, 0);
	C::AddVar(u"HUD.Jorv.CatapultOn", &s_bCatapultVisible, R, 0);
	// The level is a number, not a flag, and is registered with a range of 0 to 100.
	C::AddVar(u"HUD.Jorv.CatapultLevel", &s_uCatapultLevel, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Jorv.EggAmmoVisible", &s_bJorvEggAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.GeodeAmmoVisible", &s_bJorvGeodeAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.PillAmmoVisible", &s_bJorvPillAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.PineconeAmmoVisible", &s_bJorvPineconeAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.CorkAmmoVisible", &s_bJorvCorkAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.BaseballAmmoVisible", &s_bJorvBaseballAmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.M80AmmoVisible", &s_bJorvM80AmmoVisible, R, 0);
	C::AddVar(u"HUD.Jorv.GoldbrickAmmoVisible", &s_bJorvGoldbrickAmmoVisible, R, 0);
}

Vand_Jorv_HUD::Vand_Jorv_HUD(Vand_ClientEntity_PhysicalObject* pxActor) : Vand_Player_HUD(pxActor)
{
	char acFile[256];
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, "GUIMenu\\JorvHUD.guiBE");
	// Loaded before the page is initialised, since the page's contents come from this file.
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
	Kelvo_GUIMenu_System::InitMenuPageData(kuHUDPage, false);
	s_bHUDVisible = false;
	m_ePlayerCollectibleType = kuCoupon;
	// Both upgrade flags start from the present levels, so upgrades owned before the HUD was made
	// are not announced as new.
	s_bJorvman2WasAvailable = Vand_PlayerUpgrades::m_uJorvGlideLevel == 2;
	s_bSlingshot2WasAvailable = Vand_PlayerUpgrades::m_uJorvSlingshotLevel == 2;
	// Forgets a ring tracked by an earlier HUD; the statics outlive the object, and that ring may
	// belong to another level.
	s_fNextRingX = 1e30f;
	s_fNextRingDistance = 1e30f;
	s_xNextRingGuid = 999;
}

// Releases the page's data before the page, the reverse of the constructor.
Vand_Jorv_HUD::~Vand_Jorv_HUD()
{
	Kelvo_GUIMenu_System::DeInitMenuPageData(kuHUDPage);
	Kelvo_GUIMenu_System::DestroyMenuPage(kuHUDPage, false);
}

bool Vand_Jorv_HUD::PlayerHasCollectible(u32 uBit)
{
	// Jorv's own bit array in profile 0, with its own number of bits as the limit.
	return Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucJorv, uBit,
										Vand_PlayerProfile::kuNumJorvBits);
}

void Vand_Jorv_HUD::CheckForUpgrades()
{
	Vand_Player_HUD::CheckForUpgrades();
	const bool bGlide2 = Vand_PlayerUpgrades::m_uJorvGlideLevel == 2;
	const bool bSlingshot2 = Vand_PlayerUpgrades::m_uJorvSlingshotLevel == 2;
	// The two upgrades are compared separately, so if both change between two checks, both screens
	// are asked for, the glide one first.
	if (bGlide2 != s_bJorvman2WasAvailable)
		DisplayPowerupInterrupt(2);
	if (bSlingshot2 != s_bSlingshot2WasAvailable)
		DisplayPowerupInterrupt(3);
	// Stored after the comparisons; storing first would hide every change.
	s_bJorvman2WasAvailable = bGlide2;
	s_bSlingshot2WasAvailable = bSlingshot2;
}

void Vand_Jorv_HUD::Update()
{
	Vand_Player_HUD::Update();
	const Vand_ClientEntity_Jorv* pxJorv = dynamic_cast<const Vand_ClientEntity_Jorv*>(GetActor());
	if (!pxJorv)
		return;
	// Hidden in mini-games, even while the character is active.
	s_bHUDVisible = pxJorv->IsActive() && !Vand_Settings::IsMiniGame(Vand_Settings::s_eGameType);
	s_uCatapultLevel = Vand_PlayerUpgrades::m_uJorvSlingshotLevel;
	// Level 0 means that there is no slingshot to show.
	s_bCatapultVisible = s_uCatapultLevel != 0;

	const u32 uKind = u32(pxJorv->GetAmmoType());
	u32 uCount = pxJorv->GetAmmoCount(uKind);
	// Clears the icon of each kind before one is lit, so at most one shows after a change of
	// ammunition. The bound rests on the gold brick having the highest number among kinds with an
	// icon.
	for (u32 uIcon = 0; uIcon <= VAND_PROJECTILE_GOLDBRICK; ++uIcon)
		if (bool* pbIcon = AmmoIconOf(uIcon))
			*pbIcon = false;
	// A kind without an icon leaves them all off, and its count is dropped as well, so no number
	// is posted for it.
	if (bool* pbIcon = AmmoIconOf(uKind))
		*pbIcon = true;
	else
		uCount = 0;
	// A count of 0 is not posted: the numeric keeps its last value.
	if (uCount != 0)
		Post(kuAmmoCount, kuNumericWidget, uCount);

	const bool bGrapple = (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuGrapplePermitted) != 0;
	// A grapple point in reach counts only once the grapple is permitted; id 0 means there is
	// none.
	s_bNearHook = pxJorv->m_uBestGrappleAttractorID != 0 && bGrapple;
}

void Vand_Jorv_HUD::Render()
{
	Vand_Player_HUD::Render();
	// The flight display belongs to one game type only and needs the actor for its positions;
	// otherwise the base class's page is all that is drawn.
	if (Vand_Settings::s_eGameType != VAND_GAMETYPE_WIIMOMENT_JORVWINGS || !GetActor())
		return;
	// The strip and the arrow are placed in pixels of the whole screen, so drawing must not be
	// confined to the player's view.
	Kelvo_Render::Platform_AllowFullScreenRendering();
	RenderFlightDisplay();
	Kelvo_Render::Platform_FlushDisplay();
}

void Vand_Jorv_HUD::RenderFlightDisplay()
{
	// One shared quad serves every icon. Colour, blending and texture coordinates are set once
	// here, and only texture and rectangle change between the icons.
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.Colour = kuFlightColour;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);

	for (Kelvo_Hashed_List_It<Vand_ServerActor_Parachute> xIt(Vand_ServerActor_Parachute::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ServerActor_Parachute* pxParachute = xIt.GetCurrent();
		if (!pxParachute->IsActive())
			continue;
		rxQuad.TextureIndex = Kelvo_Texture_Management::GetIndexFromHashID(kuParachuteTexture);
		// The ground distance gives the height on the strip: 1440 comes to (1940 - 1440) / 5 = 100
		// pixels from the top.
		rxQuad.SetRectXY(fPARACHUTE_X, (kfStripTop - pxParachute->m_fParachuteGroundDistance) * kfStripScale, kfIconSize,
						 kfIconSize);
		rxQuad.Render(true);
	}

	const Vand_ClientEntity_Player* pxPlayer = dynamic_cast<const Vand_ClientEntity_Player*>(GetActor());
	// The player class's own position is preferred; another kind of actor falls back on its
	// current position.
	const Kelvo_Vector_3& rxPlayer = pxPlayer ? pxPlayer->GetPlayerPosition() : GetActor()->GetCurrentPosition();
	rxQuad.TextureIndex = Kelvo_Texture_Management::GetIndexFromHashID(kuPlayerTexture);
	// Adding the course start to x turns the player's position into the same measure as the
	// parachutes' ground distance, so equal heights on the strip mean equal progress. The player's
	// x falls as the flight goes on, and the icon sinks with it.
	rxQuad.SetRectXY(fJORV_X, (kfStripTop - (Vand_ServerActor_Parachute::kfCourseStart + rxPlayer.x)) * kfStripScale,
					 kfIconSize, kfIconSize);
	rxQuad.Render(true);

	// The tracked ring is reached (or none is tracked): look for the next one behind the player.
	if (GetActor()->GetCurrentPosition().x - s_fNextRingX <= 0.0f)
	{
		// Cleared first, so that a search without a result leaves no ring and no arrow. The stored
		// position is then unchanged, the test stays true, and the search runs again in the next
		// frame.
		s_xNextRingGuid = 999;
		for (Kelvo_Hashed_List_It<Vand_ClientEntity_JorvRing> xIt(Vand_ClientEntity_JorvRing::s_xList); !xIt.Done(); xIt.Next())
		{
			const Vand_ClientEntity_JorvRing* pxRing = xIt.GetCurrent();
			// Rings still to come have a smaller x than the player, so this is positive for them:
			// a player at 500 and a ring at 420 give 80. Rings already passed give a negative
			// value.
			const f32 fBehind = rxPlayer.x - pxRing->m_xPosition.x;
			if (!pxRing->IsActive() || fBehind <= 0.0f || fBehind > s_fNextRingDistance)
				continue;
			// Each accepted ring lowers the limit for the rest of the loop, so the list may be in
			// any order. After rings at 80 and then 30, one at 50 is refused.
			s_fNextRingDistance = fBehind;
			s_xNextRingGuid = pxRing->GetGuid();
			// Kept apart from the id, so that the test for having reached the ring needs no lookup
			// and works even after the ring's entity has gone.
			s_fNextRingX = pxRing->m_xPosition.x;
		}
	}
	const Vand_ClientEntity_JorvRing* pxRing =
		s_xNextRingGuid == 999 ? nullptr
							   : Vand_ClientEntity_JorvRing::s_xList.Find(s_xNextRingGuid, [](const Vand_ClientEntity_JorvRing& rx) {
									 // The id was stored in some earlier frame, so the ring may be
									 // on its way out by now; such a one counts as not found.
									 return !rx.IsReadyToBeDestroyed();
								 });
	if (!pxRing)
		return;

	// In view: ahead of the camera and inside its field of view.
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	// The offset from camera to ring, turned into the camera's axes: z is the depth ahead, x and y
	// the sideways and vertical offsets.
	const Kelvo_Vector_3 xView = rxCamera.Orientation.ApplyTranspose(pxRing->m_xPosition - rxCamera.Position);
	// The visible half-width grows with depth: at z = 100 and a tangent of 0.5, an x from -50 to
	// 50 is in view. A ring that passes all three tests can be seen, so it gets no arrow. The
	// depth test is needed because a point behind the camera is never visible.
	if (xView.z >= 0.0f && std::fabs(xView.x) <= xView.z * rxCamera.TanHalfFovX &&
		std::fabs(xView.y) <= xView.z * rxCamera.TanHalfFovY)
		return;
	// The angle is taken in the plane across the flight, from y and z only. A ring straight below
	// the player gives 0, one straight above gives pi, and one at the same height with a larger z
	// gives pi / 2.
	const f32 fAngle = std::atan2(pxRing->m_xPosition.z - rxPlayer.z, rxPlayer.y - pxRing->m_xPosition.y);
	rxQuad.Colour = kuFlightColour;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.TextureIndex = Kelvo_Texture_Management::GetIndexFromHashID(kuArrowTexture);
	// Unlike the icons' rectangles, which start from a corner, this one is placed by its centre,
	// so the arrow turns on the spot.
	rxQuad.SetRotatedRectXY(kfArrowX, kfArrowY, kfArrowSize, kfArrowSize, fAngle);
	rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
	rxQuad.Render(true);
}
