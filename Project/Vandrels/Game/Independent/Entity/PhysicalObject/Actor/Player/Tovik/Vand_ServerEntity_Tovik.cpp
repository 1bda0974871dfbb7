/*
 * Decides which form a Tovik is in and what that form costs him. Requests arrive as flag bits;
 * Update turns them into calls to ChangeBallState, which pairs the form with its collision box and
 * side effects, then drains the resource in use. Damage is split by form, and in a ball
 * TakeBallDamage charges calories, helium or gummi instead of health. Emptying helium or gummi
 * does not end the form on the spot: Update finds it empty and puts him on foot. The control modes
 * are written into each object through s_xList, which the constructor and destructor keep in step
 * with the living objects.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Message_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"

Kelvo_Hashed_List<Vand_ServerEntity_Tovik> Vand_ServerEntity_Tovik::s_xList(Vand_ServerEntity_Tovik::kuHashSize);
bool Vand_ServerEntity_Tovik::s_bUnlimitedCalories = false;
bool Vand_ServerEntity_Tovik::s_bUnlimitedGummiCalories = false;
bool Vand_ServerEntity_Tovik::s_bUnlimitedHelium = false;
// With these defaults 1000 calories absorb 100 points of damage, a helium tank of 1.0 absorbs 20,
// and 1000 gummi absorbs 200.
f32 Vand_ServerEntity_Tovik::s_fCaloriesLostPerHPDamageTaken = 10.0f;
f32 Vand_ServerEntity_Tovik::s_fHeliumLostPerHPDamageTaken = 0.05f;
f32 Vand_ServerEntity_Tovik::s_fGummiCaloriesLostPerHPDamageTaken = 5.0f;
f32 Vand_ServerEntity_Tovik::s_fGummiBlastRadius = 5.0f;
f32 Vand_ServerEntity_Tovik::s_fGummiBlastDamage = 100.0f;

namespace
{
typedef Kelvo_Hashed_List_It<Vand_ServerEntity_Tovik> TovikIt;

// Every Tovik's field takes the mode; removals during the walk wait for its end.
void SetForAllToviks(s32 Vand_ServerEntity_Tovik::*piMode, s32 iMode)
{
	// The three setters share this test. A speed mode of 0 passes its setter's own range check and
	// still ends here.
	if (iMode == 0)
		return;
	for (TovikIt xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->*piMode = iMode;
}

// The direction of a blow, normalised (a zero direction stays zero).
Kelvo_Vector_3 Normalised(Kelvo_Vector_3 xDirection)
{
	xDirection.Normalise();
	return xDirection;
}
} // namespace

// The entity, physical-object and actor bases are virtual, so this most derived constructor must
// pass them the GUID itself; what the player's constructor would give them is ignored. The upgrade
// flags are read once, and later changes to them do not alter the toggle mode from here.
Vand_ServerEntity_Tovik::Vand_ServerEntity_Tovik(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid),
	  m_iTovikballToggleControl(
		  (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuTovikballPermitted) ? 1 : 3)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Tovik::~Vand_ServerEntity_Tovik() { s_xList.Remove(this); }

void Vand_ServerEntity_Tovik::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	// The variables are static, so a changed value counts for all Toviks from the next frame or
	// hit, with no copy per object.
	Console::AddVar(u"TovikBall.UnlimitedCalories", &s_bUnlimitedCalories, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.Gummi.UnlimitedGummiCalories", &s_bUnlimitedGummiCalories, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.UnlimitedHelium", &s_bUnlimitedHelium, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.CaloriesLostPerHPDamageTaken", &s_fCaloriesLostPerHPDamageTaken, 0.0f, 100.0f,
					Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.HeliumLostPerHPDamageTaken", &s_fHeliumLostPerHPDamageTaken, 0.0f, 1.0f,
					Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.Gummi.GummiCaloriesLostPerHPDamageTaken", &s_fGummiCaloriesLostPerHPDamageTaken, 0.0f,
					100.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.Gummi.BlastRadius", &s_fGummiBlastRadius, 0.0f, 25.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"TovikBall.Gummi.BlastDamage", &s_fGummiBlastDamage, 0.0f, 1000.0f, Console::REMOVE_AT_RESET, 0);
}

// The version word is read and ignored. The values are taken only when the record reads whole; a
// short one fails the cursor and the factory refuses it.
void Vand_ServerEntity_Tovik::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.ReadU32();
	// The reads must keep the order of WriteToChunkStream: version, player, flags, calories,
	// helium, form.
	Vand_ServerEntity_Player::InitialiseFromChunkBuffer(rxCursor);
	const u32 uFlags = rxCursor.ReadU32();
	const f32 fCalories = rxCursor.ReadF32();
	const f32 fHelium = rxCursor.ReadF32();
	u32 eBallState = rxCursor.ReadU32();
	if (rxCursor.Failed())
		return;
	// A form no table has would index past every per-form table: it reads as on foot.
	if (eBallState >= VAND_TOVIK_NUM_BALLS)
	{
		Kelvo_LoadRefusal::Log("Tovik of GUID %u: stored form %u is none of the five; read as on foot\n", GetGuid(),
							   eBallState);
		eBallState = VAND_TOVIK_ON_FOOT;
	}
	// A request saved in the middle of a press would otherwise toggle the form in the first
	// Update, before any command has come.
	m_uTovikFlags = uFlags & ~kuRequestBits;
	m_fTovikCalories = fCalories;
	m_fHelium = fHelium;
	// Set directly, without the checks, lines and timer of ChangeBallState. In a new object the
	// fire timer is 0, so a loaded fire ball ends in its first Update.
	m_eBallState = VAND_TOVIK_STATE(eBallState);
}

void Vand_ServerEntity_Tovik::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// A field added or moved here must be added or moved in InitialiseFromChunkBuffer too, since
	// nothing in the stream names the fields.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_Player::WriteToChunkStream(rxStream);
	rxStream << m_uTovikFlags << m_fTovikCalories << m_fHelium << u32(m_eBallState);
}

Kelvo_Vector_3 Vand_ServerEntity_Tovik::GetVTPosition() const
{
	// The twin is found under the same GUID. One already waiting for destruction is passed over,
	// and the server position serves instead.
	if (GetGuid() != NO_GUID)
	{
		const Vand_ClientEntity_Tovik* pxTwin = Vand_ClientEntity_Tovik::s_xList.Find(
			GetGuid(), [](const Vand_ClientEntity_Tovik& rxTwin) { return !rxTwin.IsReadyToBeDestroyed(); });
		if (pxTwin)
			return pxTwin->GetFeetPos();
	}
	return GetPosition();
}

bool Vand_ServerEntity_Tovik::CanStoreRespawnLocation(bool bDoLOSTest)
{
	if (m_eBallState != VAND_TOVIK_ON_FOOT)
		return false;
	return Vand_ServerEntity_Player::CanStoreRespawnLocation(bDoLOSTest);
}

void Vand_ServerEntity_Tovik::ChangeBallState(VAND_TOVIK_STATE eBallState, bool bCheckResources)
{
	// Refusal comes before any change, so a refused call leaves the form, its box and the helium
	// alone. The helium and fire balls have no such test.
	if (bCheckResources && ((eBallState == VAND_TOVIK_FAT_BALL && m_fTovikCalories <= 0.0f) ||
							(eBallState == VAND_TOVIK_GUMMI && m_fGummi <= 0.0f)))
		return;
	// Leaving with 0.6 of a tank forfeits it; a call from helium ball to helium ball keeps it.
	if (m_eBallState == VAND_TOVIK_HELIUM_BALL && eBallState != VAND_TOVIK_HELIUM_BALL)
		m_fHelium = 0.0f;
	m_eBallState = eBallState;
	switch (eBallState)
	{
	case VAND_TOVIK_ON_FOOT:
		SetBBType(VAND_BB_TYPE_FAT_ADULT);
		break;
	case VAND_TOVIK_FAT_BALL:
		SetBBType(VAND_BB_TYPE_TOVIKBALL);
		// The first ball of the level: each active buddy of another character says its line.
		if (!HasTovikFlag(kuInitialTovikballDialoguePlayed))
		{
			for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
			{
				const Vand_ServerActor_NPC* pxBuddy = xIt.GetCurrent();
				// The flag is set only beside a spoken line, so if no buddy qualifies, the next
				// fat ball tries again.
				if (pxBuddy->m_eCharacterType == m_eCharacterType || !pxBuddy->IsActive())
					continue;
				pxBuddy->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_TOVBALL_INITIAL);
				SetTovikFlag(kuInitialTovikballDialoguePlayed, true);
			}
		}
		break;
	case VAND_TOVIK_GUMMI:
		SetBBType(VAND_BB_TYPE_GUMMI_TOVIK);
		break;
	case VAND_TOVIK_HELIUM_BALL:
		SetBBType(VAND_BB_TYPE_HELIUM_TOVIK);
		// The first helium ball: Tovik's own line, once for each buddy in the list.
		if (!HasTovikFlag(kuInitialHeliumballDialoguePlayed))
		{
			// The flag is tested before the loop, so setting it inside does not cut the walk
			// short. With no buddies it stays clear, and a later helium ball tries again.
			for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
			{
				PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_REACT_HELIUM_INITIAL);
				SetTovikFlag(kuInitialHeliumballDialoguePlayed, true);
			}
		}
		break;
	case VAND_TOVIK_FIRE_BALL:
		SetBBType(VAND_BB_TYPE_TOVIKBALL);
		// Entering again while already burning restarts the full 20 seconds.
		m_fHotTovikTimer = kfHotTovikTime;
		break;
	default:
		break;
	}
}

void Vand_ServerEntity_Tovik::AddCalories(f32 fAmount, u32 uKind)
{
	// Picking the field by pointer lets both kinds share one cap: 950 plus 100 ends at 1000.
	f32* pfResource = uKind == 0 ? &m_fTovikCalories : uKind == 1 ? &m_fGummi : nullptr;
	if (!pfResource)
		return;
	*pfResource += fAmount;
	if (*pfResource > kfMaxCalories)
		*pfResource = kfMaxCalories;
}

void Vand_ServerEntity_Tovik::MakeDeadByMessage(const Vand_Msg_Damage* pxDamage)
{
	if (Vand_Tovik_IsBallBodied(m_eBallState))
	{
		// Done before the player's death code, so that code already finds him on foot with the
		// adult box.
		ChangeBallState(VAND_TOVIK_ON_FOOT, false);
		MakeClientUpdateMessage();
	}
	Vand_ServerEntity_Player::MakeDeadByMessage(pxDamage);
}

// The steps run in turn on the same m_eBallState, so one frame may pass through two forms. A
// helium ball that runs out while gummi is requested goes on foot and then straight to gummi, if
// he has any.
void Vand_ServerEntity_Tovik::Update()
{
	Vand_ServerEntity_Player::Update();
	const f32 fStep = Kelvo_Timers::s_fGameTime;

	switch (m_iTovikballToggleControl)
	{
	case 1:
		if (HasTovikFlag(kuTovikballRequested))
		{
			// Only the fat ball and on foot answer the toggle; during gummi, helium or fire the
			// request does nothing.
			if (m_eBallState == VAND_TOVIK_FAT_BALL)
				ChangeBallState(VAND_TOVIK_ON_FOOT, true);
			else if (m_eBallState == VAND_TOVIK_ON_FOOT)
				ChangeBallState(VAND_TOVIK_FAT_BALL, true);
		}
		// Catches calories used up by last frame's drain, by damage or by the resource message.
		if (m_eBallState == VAND_TOVIK_FAT_BALL && m_fTovikCalories <= 0.0f)
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		break;
	case 2:
		// This mode forces the ball: any form that does not roll, gummi and helium included,
		// becomes the fat ball even with no calories. Only mode 1 ends it for lack of them.
		if (!Vand_Tovik_IsRolling(m_eBallState))
			ChangeBallState(VAND_TOVIK_FAT_BALL, false);
		break;
	case 3:
		// Only the fat ball is refused here; a fire ball burns on until its timer ends.
		if (m_eBallState == VAND_TOVIK_FAT_BALL)
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		break;
	default:
		break;
	}

	if (m_eBallState == VAND_TOVIK_HELIUM_BALL)
	{
		// At 0.005 per second a full tank of 1.0 lasts 200 seconds.
		m_fHelium -= kfHeliumPerSecond * fStep;
		if (m_fHelium <= 0.0f || HasTovikFlag(kuHeliumRequested))
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
	}

	if (m_eBallState == VAND_TOVIK_GUMMI)
	{
		// Ending and starting are two arms of one test, so a single request cannot leave gummi and
		// enter it again in the same frame.
		if (m_fGummi <= 0.0f || HasTovikFlag(kuGummiRequested))
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
	}
	else if (m_eBallState == VAND_TOVIK_ON_FOOT && HasTovikFlag(kuGummiRequested))
		ChangeBallState(VAND_TOVIK_GUMMI, true);

	if (m_eBallState == VAND_TOVIK_FAT_BALL)
	{
		// A full 1000 lasts 200 seconds at 5 per second. This runs after the toggle modes, so a
		// ball that reaches 0 here is ended next frame, and food collected below can still save
		// it.
		m_fTovikCalories -= kfCaloriesPerSecond * fStep;
		if (m_fTovikCalories < 0.0f)
			m_fTovikCalories = 0.0f;
	}

	if (m_eBallState == VAND_TOVIK_FIRE_BALL)
	{
		m_fHotTovikTimer -= fStep;
		// With calories left he rolls on as the fat ball; the choice is made first, so the
		// resource check cannot refuse it.
		if (m_fHotTovikTimer <= 0.0f)
			ChangeBallState(m_fTovikCalories > 0.0f ? VAND_TOVIK_FAT_BALL : VAND_TOVIK_ON_FOOT, true);
	}

	// Placed after the form changes, so the form he ends the frame in decides whether he collects.
	CollectPickups();

	if ((m_iTovikballCalorieControl == 2 || s_bUnlimitedCalories) && m_fTovikCalories < kfMaxCalories)
		m_fTovikCalories = kfMaxCalories;
	if (s_bUnlimitedGummiCalories && m_fGummi < kfMaxCalories)
		m_fGummi = kfMaxCalories;
	// As the tuning has always had it: a hundred full tanks.
	if (s_bUnlimitedHelium && m_fHelium < 100.0f)
		m_fHelium = 100.0f;

	// The low-health line plays once per fall below the threshold.
	if (!HasPlayerFlag(kuDialogueLowHealthCanPlay))
	{
		// The flag re-arms only above the threshold. With a threshold of 25, health of 30, 20, 15,
		// 40, 10 speaks at 20 and at 10.
		if (m_fHealth > s_fLowHealthWarning)
			SetPlayerFlag(kuDialogueLowHealthCanPlay, true);
	}
	else if (m_fHealth <= s_fLowHealthWarning)
	{
		PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_LOWHEALTH_TOVIK);
		SetPlayerFlag(kuDialogueLowHealthCanPlay, false);
	}
}

void Vand_ServerEntity_Tovik::TakeDamageByMessage(const Vand_Msg_Damage* pxDamage)
{
	if (!pxDamage)
		return;
	// A kill passes immunity here and resistance in TakeBallDamage.
	const bool bInstantKill = (u32(pxDamage->m_uFlags) & Vand_Msg_Damage::kuKill) != 0;
	if (!bInstantKill && IsImmune())
		return;
	switch (m_eBallState)
	{
	case VAND_TOVIK_ON_FOOT:
		Vand_ServerEntity_Player::TakeDamageByMessage(pxDamage);
		break;
	// The fire ball ignores even a kill.
	case VAND_TOVIK_FIRE_BALL:
		break;
	default:
		TakeBallDamage(*pxDamage, bInstantKill);
		break;
	}
}

void Vand_ServerEntity_Tovik::TakeBallDamage(const Vand_Msg_Damage& rxDamage, bool bInstantKill)
{
	const u32 eType = rxDamage.m_eType;
	// Each type below 32 owns one bit, so type 3 tests bit value 8. Shifting a 32-bit value by 32
	// or more is undefined, so higher types skip the test and cannot be resisted.
	if (!bInstantKill && eType < 32 && (m_uResistance & (1u << eType)) != 0)
		return;
	const f32 fDamage = rxDamage.m_fDamage;
	const bool bPush = (u32(rxDamage.m_uFlags) & Vand_Msg_Damage::kuPush) != 0;
	const Kelvo_Vector_3 xDirection = rxDamage.m_xDirection.Get();
	switch (m_eBallState)
	{
	case VAND_TOVIK_FAT_BALL:
	{
		// A kill costs the ball all its calories, not his life. Otherwise 30 points cost 300 at
		// the default rate; in calorie mode 2 nothing is lost.
		const f32 fLoss = bInstantKill ? m_fTovikCalories : fDamage * s_fCaloriesLostPerHPDamageTaken;
		if (m_iTovikballCalorieControl != 2)
		{
			m_fTovikCalories -= fLoss;
			if (m_fTovikCalories < 0.0f)
				m_fTovikCalories = 0.0f;
		}
		// Tested after the loss: the hit that empties the ball does not push it.
		if (m_fTovikCalories > 0.0f && bPush)
			SendKnockBack(Normalised(xDirection) * (kfDamageImpulseScale * fDamage));
		break;
	}
	case VAND_TOVIK_HELIUM_BALL:
		// At the default rate 4 points of damage cost 0.2 of a tank.
		m_fHelium = bInstantKill ? 0.0f : m_fHelium - fDamage * s_fHeliumLostPerHPDamageTaken;
		if (m_fHelium < 0.0f)
			m_fHelium = 0.0f;
		if (m_fHelium > 0.0f && bPush)
			SendKnockBack(Normalised(xDirection) * fDamage);
		break;
	case VAND_TOVIK_GUMMI:
	{
		const f32 fLoss = fDamage * s_fGummiCaloriesLostPerHPDamageTaken;
		m_fGummi = bInstantKill ? 0.0f : m_fGummi - fLoss;
		if (m_fGummi < 0.0f)
			m_fGummi = 0.0f;
		// A reaction needs a loss of 100, which is 20 points at the default rate, or an empty
		// store; weaker hits cost gummi without one.
		if (m_fGummi <= 0.0f || fLoss >= 100.0f)
		{
			// The heading the blow pushes along: the blow's own when it has a horizontal part, else
			// the way the character faces.
			f32 fHeading = GetOrientation().Heading();
			// Heading 0 points along +Z and a quarter turn along +X: a blow of (1, 0, 0) gives pi
			// / 2. Without this test a purely vertical blow would always read as 0.
			if (xDirection.x != 0.0f || xDirection.z != 0.0f)
				fHeading = std::atan2(xDirection.x, xDirection.z);
			if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_GummiHit::MSG_ID, sizeof(Vand_Msg_GummiHit), 0, nullptr))
			{
				Vand_Msg_GummiHit* pxHit = pxMsg->GetPayloadToFill<Vand_Msg_GummiHit>();
				pxHit->m_fHeading = fHeading;
				// Running out is reported as heavy however small the last loss. Otherwise the loss
				// itself is sent: 30 points give 150, and 40 points reach the heavy mark of 200.
				pxHit->m_fAmount = m_fGummi <= 0.0f ? Vand_Msg_GummiHit::kfHeavy : fLoss;
				Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);
			}
		}
		break;
	}
	default:
		break;
	}
}

void Vand_ServerEntity_Tovik::SendKnockBack(const Kelvo_Vector_3& xImpulse)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_IMPULSE, sizeof(Vand_Msg_Impulse), 0, nullptr);
	// If no message can be made the push is dropped; the resource has already been charged.
	if (!pxMsg)
		return;
	Vand_Msg_Impulse* pxImpulse = pxMsg->GetPayloadToFill<Vand_Msg_Impulse>();
	pxImpulse->m_xVector.Set(xImpulse);
	pxImpulse->m_uImpulseFlags = Vand_Msg_Impulse::kuIsForce;
	Send(pxMsg, GetGuid());
}

void Vand_ServerEntity_Tovik::SetTovikballToggleControlForAllToviks(s32 iMode)
{
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballToggleControl, iMode);
}

void Vand_ServerEntity_Tovik::SetTovikballSpeedControlForAllToviks(s32 iMode)
{
	// The speed mode is a row of the four-row speed table.
	if (iMode < 0 || iMode > 3)
		return;
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballSpeedControl, iMode);
}

void Vand_ServerEntity_Tovik::SetTovikballCalorieControlForAllToviks(s32 iMode)
{
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballCalorieControl, iMode);
}

// The fat ball, the fire ball and the gummi collect by themselves every pickup they may use (food
// within their 2 m reach); on foot and in the helium ball he collects as every character does.
void Vand_ServerEntity_Tovik::CollectPickups()
{
	if (m_eBallState != VAND_TOVIK_FAT_BALL && m_eBallState != VAND_TOVIK_FIRE_BALL && m_eBallState != VAND_TOVIK_GUMMI)
		return;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_PickupObject> xIt(Vand_ServerEntity_PickupObject::s_xList); !xIt.Done();
		 xIt.Next())
	{
		Vand_ServerEntity_PickupObject* pxPickup = xIt.GetCurrent();
		// The walk does not stop at the first hit, so several pickups can be used in one frame.
		if (pxPickup->CanUse(this, nullptr))
			pxPickup->Use(this);
	}
}
