/*
 * Animates a light on the client from the settings its creation message brought. HandleCreate
 * stores those settings and makes the photon, without which Update does nothing; later client
 * updates fill in only what no fade or cutscene controls. In each frame an active light runs its
 * strobe, then its colour and radius fades, which share one phase machine, UpdateCycle. After that
 * the light follows its master, and the photon takes the resulting place. The photon's active flag
 * doubles as the strobe's memory of whether the light is showing.
 */
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_AdvancedLight.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"

Kelvo_Hashed_List<Kelvo_ClientEntity_AdvancedLight> Kelvo_ClientEntity_AdvancedLight::s_xList(
	Kelvo_ClientEntity_AdvancedLight::kuHashSize);

namespace
{
typedef Kelvo_Message_DestructibleLight_ClientUpdate LightUpdate;
typedef Kelvo_AdvancedLight_Settings Settings;

// Where each cycle's eight settings start, and their order from there: fade down (max, min), fade up
// (max, min), start hold (min, max), end hold (min, max).
constexpr u32 kuColourCycle = 10, kuRadiusCycle = 20;
// These are added to a cycle's first index: 10 + 4 = 14 is m_fMinStartColourTime, and 20 + 4 = 24
// is m_fMinStartRadiusTime. The fade lengths are stored maximum first but the holds minimum first,
// so the order here has to match Kelvo_AdvancedLight_Settings exactly.
constexpr u32 kuMaxDown = 0, kuMinDown = 1, kuMaxUp = 2, kuMinUp = 3, kuMinStartHold = 4, kuMaxStartHold = 5,
			  kuMinEndHold = 6, kuMaxEndHold = 7;
constexpr u32 kuEndColour = 4, kuStartColour = 7;
// The flags a creation message may change. kuCutsceneControlled is left out, so a repeated
// creation message neither sets nor clears a cutscene's control.
constexpr u32 kuCreateFlags = Kelvo_ClientEntity_AdvancedLight::kuLoopFade | Kelvo_ClientEntity_AdvancedLight::kuLoopRadius |
							  Kelvo_ClientEntity_AdvancedLight::kuUseMasterOrient | Kelvo_ClientEntity_AdvancedLight::kuActive;

void SetPhotonFlag(Kelvo_Photon& rxPhoton, u32 uFlag, bool bSet)
{
	rxPhoton.m_uFlags = bSet ? rxPhoton.m_uFlags | uFlag : rxPhoton.m_uFlags & ~uFlag;
}
} // namespace

Kelvo_ClientEntity_AdvancedLight::Kelvo_ClientEntity_AdvancedLight()
{
	std::fill(std::begin(m_xSettings.m_afFloat), std::end(m_xSettings.m_afFloat), 0.0f);
	// The base constructor has already run and set its own classification, so this has to come
	// after it.
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Kelvo_ClientEntity_AdvancedLight::~Kelvo_ClientEntity_AdvancedLight() { s_xList.Remove(this); }

f32 Kelvo_ClientEntity_AdvancedLight::Draw(f32 fMin, f32 fMax) { return Kelvo_Random::s_xSharedGenerator.NextInRange(fMin, fMax); }

bool Kelvo_ClientEntity_AdvancedLight::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	if (pxMsg->GetMsgID() == MSG_CREATE)
	{
		if (const auto* pxCreate = pxMsg->GetPayload<Kelvo_Message_AdvancedLight_Create>())
			HandleCreate(*pxCreate, pxMsg->SentTime);
		// A message with a known ID counts as handled even when its payload was missing and
		// nothing was applied.
		return true;
	}
	if (pxMsg->GetMsgID() == MSG_CLIENT_UPDATE)
	{
		if (const auto* pxUpdate = pxMsg->GetPayload<LightUpdate>())
			HandleClientUpdate(*pxUpdate, pxMsg->SentTime);
		return true;
	}
	return false;
}

// Every setting is applied again, to the photon the light has or one made now.
void Kelvo_ClientEntity_AdvancedLight::HandleCreate(const Kelvo_Message_AdvancedLight_Create& rxCreate, f32 fServerTime)
{
	const LightUpdate& rxUpdate = rxCreate.m_xClientUpdate;
	ProcessClientUpdate(&rxUpdate, fServerTime, true);
	const f32 k = PhotonUnits(rxUpdate.m_fBrightness);
	for (u32 i = 0; i < Settings::kuCount; ++i)
		m_xSettings.m_afFloat[i] = rxCreate.m_afSettings[i];
	for (u32 i = 0; i < 3; ++i)
	{
		// The fade colours are scaled once, with the brightness of this message, so that
		// UpdateColourFade can write them straight to the photon. A later client update with
		// another brightness does not rescale them.
		m_xSettings.m_afFloat[kuEndColour + i] *= k;
		m_xSettings.m_afFloat[kuStartColour + i] *= k;
	}
	m_uMasterEntity = rxCreate.m_uMasterEntity;
	m_xOffsetFromMaster = rxCreate.m_xOffsetFromMaster.Get();
	m_uMasterMarker = rxCreate.m_uMasterMarker;
	m_uAdvLightFlags = (m_uAdvLightFlags & ~kuCreateFlags) | (rxCreate.m_uFlags & kuCreateFlags);
	// A repeated creation message reuses the photon. When none can be made the pointer stays null,
	// and Update then returns early.
	if (!m_pxPhoton)
		m_pxPhoton = Kelvo_Photon_System::CreatePhoton();
	if (m_pxPhoton)
	{
		m_pxPhoton->m_xPosition = rxUpdate.m_xPosition.Get();
		m_pxPhoton->m_fRange = rxUpdate.m_fRange;
		m_pxPhoton->m_fR = rxUpdate.m_fR * k;
		m_pxPhoton->m_fG = rxUpdate.m_fG * k;
		m_pxPhoton->m_fB = rxUpdate.m_fB * k;
		SetPhotonFlag(*m_pxPhoton, Kelvo_Photon::kuUseBoundingBox, (rxUpdate.m_ucDestLightFlags & LightUpdate::kucUseBoundingBox) != 0);
		m_pxPhoton->m_xBoundingBox = rxUpdate.m_xBoundingBox.Get();
		SetPhotonFlag(*m_pxPhoton, Kelvo_Photon::kuActive, IsActive());
		SetPhotonFlag(*m_pxPhoton, Kelvo_Photon::kuDontLightEnv, (rxUpdate.m_ucDestLightFlags & LightUpdate::kucDontLightEnv) != 0);
	}
	UpdateCorona(&rxUpdate);
}

// The photon's place, box and the corona's radius and texture are left as they are.
void Kelvo_ClientEntity_AdvancedLight::HandleClientUpdate(const LightUpdate& rxUpdate, f32 fServerTime)
{
	// Under cutscene control the physical state and the on/off state are left alone, but range and
	// colour below still follow the server while their fade is off.
	const bool bCutscene = (m_uAdvLightFlags & kuCutsceneControlled) != 0;
	if (!bCutscene)
		ProcessClientUpdate(&rxUpdate, fServerTime, true);
	if (m_pxPhoton)
	{
		// Only UpdateCycle sets this phase to none. A new light starts in the start hold, so a
		// range that arrives before its first active frame is ignored; the colour below works the
		// same way.
		if (m_eRadiusPhase == FADE_PHASE_NONE)
			m_pxPhoton->m_fRange = rxUpdate.m_fRange;
		if (m_eColourFadePhase == FADE_PHASE_NONE)
		{
			const f32 k = PhotonUnits(rxUpdate.m_fBrightness);
			SetPhotonAndCoronaColour(rxUpdate.m_fR * k, rxUpdate.m_fG * k, rxUpdate.m_fB * k);
		}
	}
	if (!bCutscene)
	{
		const bool bActive = (rxUpdate.m_aucPadding[0] & LightUpdate::kucAdvancedLightActive) != 0;
		// Only the flag changes here; the photon and corona follow in the next Update, whereas
		// ClientSideActivate switches them at once.
		m_uAdvLightFlags = bActive ? m_uAdvLightFlags | kuActive : m_uAdvLightFlags & ~kuActive;
	}
}

// Changes what is visible but not kuActive in m_uAdvLightFlags, so the strobe can hide the light
// while it still counts as active.
void Kelvo_ClientEntity_AdvancedLight::SetLightShown(bool bShown)
{
	if (m_pxPhoton)
		SetPhotonFlag(*m_pxPhoton, Kelvo_Photon::kuActive, bShown);
	if (Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(m_iCoronaHandle))
		pxCorona->m_bIsHidden = !bShown;
}

void Kelvo_ClientEntity_AdvancedLight::Update()
{
	if (m_fHealth <= 0.0f || IsReadyToBeDestroyed() || !m_pxPhoton)
		return;
	const f32 fDT = Kelvo_Timers::s_fGameTime;
	if (IsActive())
	{
		UpdateStrobe(fDT);
		UpdateColourFade(fDT);
		UpdateRadiusFade(fDT);
	}
	else
		SetLightShown(false);
	// Runs for an inactive light too, so that it is already in the right place when it is switched
	// on again.
	FollowMaster();
	// FollowMaster moves the entity and the corona but not the photon, so the photon's place is
	// copied after it; copied earlier, it would trail a moving master by a frame.
	if (m_pxPhoton)
		m_pxPhoton->m_xPosition = GetCurrentPosition();
}

// A spell of -1 keeps the light on for ever.
void Kelvo_ClientEntity_AdvancedLight::UpdateStrobe(f32 fDT)
{
	// The exact comparison works because a minimum and maximum of -1 draw exactly -1: the span is
	// 0, whatever the random factor.
	const bool bNoStrobe = m_fCurrentStrobeDuration == -1.0f;
	if (bNoStrobe && !(m_pxPhoton->m_uFlags & Kelvo_Photon::kuActive))
		SetLightShown(true);
	m_fStrobeTimer += fDT;
	if (m_fStrobeTimer > m_fCurrentStrobeDuration && !bNoStrobe)
	{
		const bool bWasOn = (m_pxPhoton->m_uFlags & Kelvo_Photon::kuActive) != 0;
		// The new length belongs to the state being entered: a light that was on draws an off
		// time. A new active light has its photon on and a length of 0, so its first spell is an
		// off spell.
		m_fCurrentStrobeDuration = bWasOn ? Draw(m_xSettings.m_fMinTimeOff, m_xSettings.m_fMaxTimeOff)
										  : Draw(m_xSettings.m_fMinTimeOn, m_xSettings.m_fMaxTimeOn);
		SetLightShown(!bWasOn);
		m_fStrobeTimer = 0.0f;
	}
	// Catches a -1 drawn just above. With all strobe times at -1, the first flip hides the light
	// and this shows it again within the same frame.
	if (m_fCurrentStrobeDuration == -1.0f)
		SetLightShown(true);
}

// Advances one cycle through start hold, down, end hold and up, changing the caller's timer,
// length and phase through the references in rxCycle. The returned step describes the phase as it
// was on entry, before any switch, so the last frame of a fade still writes its final value.
Kelvo_ClientEntity_AdvancedLight::Step Kelvo_ClientEntity_AdvancedLight::UpdateCycle(const Cycle& rxCycle, f32 fDT)
{
	const f32* pfRange = m_xSettings.m_afFloat + rxCycle.m_uFirstSetting;
	FADE_PHASE& rePhase = rxCycle.m_rePhase;
	// Only when all four hold bounds are -1 is there no fade; the phase then becomes none, which
	// lets client updates set the value. A single other bound keeps the cycle running.
	if (pfRange[kuMinStartHold] == -1.0f && pfRange[kuMaxStartHold] == -1.0f && pfRange[kuMinEndHold] == -1.0f &&
		pfRange[kuMaxEndHold] == -1.0f)
	{
		rePhase = FADE_PHASE_NONE;
		return {FADE_PHASE_NONE, 0.0f};
	}
	if (rePhase == FADE_PHASE_NONE)
		rePhase = FADE_PHASE_ATSTART;
	f32& rfTimer = rxCycle.m_rfTimer;
	f32& rfDuration = rxCycle.m_rfDuration;
	rfTimer += fDT;
	// A phase of length 0 or less writes nothing.
	const bool bWrites = (rePhase == FADE_PHASE_DOWN || rePhase == FADE_PHASE_UP) && rfDuration > 0.0f;
	// The cap makes a fade finish exactly on its target. With a length of 2 s and a timer going
	// from 1.9 to 2.1, t would be 1.05; it is written as 1, and the phase then moves on to the
	// hold.
	const Step xStep{bWrites ? rePhase : FADE_PHASE_NONE, bWrites ? std::min(rfTimer / rfDuration, 1.0f) : 0.0f};
	if (rfTimer > rfDuration && rfDuration != -1.0f)
	{
		switch (rePhase)
		{
		case FADE_PHASE_UP:
			rePhase = FADE_PHASE_ATSTART;
			rfDuration = Draw(pfRange[kuMinStartHold], pfRange[kuMaxStartHold]);
			break;
		case FADE_PHASE_DOWN:
			rePhase = FADE_PHASE_ATEND;
			rfDuration = Draw(pfRange[kuMinEndHold], pfRange[kuMaxEndHold]);
			break;
		case FADE_PHASE_ATEND:
			// Without the loop flag the phase and its length stay as they are, so the light rests
			// at its end value and this test comes round again after each further hold.
			if (m_uAdvLightFlags & rxCycle.m_uLoopFlag)
			{
				rePhase = FADE_PHASE_UP;
				rfDuration = Draw(pfRange[kuMinUp], pfRange[kuMaxUp]);
			}
			break;
		// This is the start hold, since none was replaced above. A new light has a length of 0, so
		// any positive frame time brings it here at once.
		default:
			rePhase = FADE_PHASE_DOWN;
			rfDuration = Draw(pfRange[kuMinDown], pfRange[kuMaxDown]);
			break;
		}
		// The overshoot is dropped: 2.1 s spent in a 2 s phase does not carry 0.1 s into the next.
		rfTimer = 0.0f;
	}
	return xStep;
}

void Kelvo_ClientEntity_AdvancedLight::UpdateColourFade(f32 fDT)
{
	const Step xStep = UpdateCycle({m_fFadeTimer, m_fCurrentFadeDuration, m_eColourFadePhase, kuColourCycle, kuLoopFade}, fDT);
	if (xStep.m_eWrite == FADE_PHASE_NONE)
		return;
	const Settings& rx = m_xSettings;
	SetPhotonAndCoronaColour(xStep.Value(rx.m_fStartColourR, rx.m_fEndColourR), xStep.Value(rx.m_fStartColourG, rx.m_fEndColourG),
							 xStep.Value(rx.m_fStartColourB, rx.m_fEndColourB));
}

void Kelvo_ClientEntity_AdvancedLight::UpdateRadiusFade(f32 fDT)
{
	const Step xStep =
		UpdateCycle({m_fRadiusTimer, m_fCurrentRadiusDuration, m_eRadiusPhase, kuRadiusCycle, kuLoopRadius}, fDT);
	// The photon is used without a test because Update returns early when there is none.
	if (xStep.m_eWrite != FADE_PHASE_NONE)
		m_pxPhoton->m_fRange = xStep.Value(m_xSettings.m_fStartRadius, m_xSettings.m_fEndRadius);
}

// At the master's marker when one is named (a marker the model lacks leaves the light where it is),
// else at the master's place plus the offset, turned by the master with the orientation flag.
void Kelvo_ClientEntity_AdvancedLight::FollowMaster()
{
	if (m_uMasterEntity == kuNoMaster)
		return;
	const Kelvo_ClientEntity_PhysicalObject* pxMaster = Kelvo_ClientEntity_PhysicalObject::FindEntity(m_uMasterEntity);
	if (!pxMaster)
		return;
	const bool bOrient = (m_uAdvLightFlags & kuUseMasterOrient) != 0;
	// Starting from the light's own pose means that whatever the master does not supply stays
	// unchanged.
	Kelvo_Vector_3 xPosition = GetCurrentPosition();
	Kelvo_Matrix_3x3 xOrientation = GetCurrentOrientation();
	if (m_uMasterMarker != 0)
	{
		Kelvo_Vector_3 xMarkerPosition = xPosition;
		Kelvo_Matrix_3x3 xMarkerOrientation = xOrientation;
		// Without the orientation flag no orientation is asked for, so xMarkerOrientation still
		// holds the light's own.
		if (pxMaster->GetShapeInstance().GetMarkerLocationFromHash(m_uMasterMarker, &xMarkerPosition,
																	bOrient ? &xMarkerOrientation : nullptr, true, -1))
		{
			xPosition = xMarkerPosition;
			xOrientation = xMarkerOrientation;
		}
	}
	else if (bOrient)
	{
		const Kelvo_Matrix_3x3& xMaster = pxMaster->GetCurrentOrientation();
		// With the flag the offset is given in the master's own axes, so it swings round as the
		// master turns.
		xPosition = pxMaster->GetCurrentPosition() + m_xOffsetFromMaster * xMaster;
		xOrientation = xMaster;
	}
	else
		xPosition = pxMaster->GetCurrentPosition() + m_xOffsetFromMaster;
	TeleportTo(xPosition, xOrientation);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
	if (Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(m_iCoronaHandle))
		pxCorona->Place(xPosition);
}

void Kelvo_ClientEntity_AdvancedLight::ClientSideActivate(bool bOn)
{
	m_uAdvLightFlags = bOn ? m_uAdvLightFlags | kuActive : m_uAdvLightFlags & ~kuActive;
	// Takes effect at once, without waiting for Update. The strobe's timer and length are kept, so
	// a running spell carries on from where it stopped.
	SetLightShown(bOn);
}

void Kelvo_ClientEntity_AdvancedLight::SetPositionAndOrientation(const Kelvo_Vector_3& xPosition,
																  const Kelvo_Matrix_3x3& xOrientation)
{
	TeleportTo(xPosition, xOrientation);
	m_xShapeInstance.SetNewPosAndOri(xPosition, xOrientation);
	// The photon is moved here because this can be called outside Update, which otherwise copies
	// the place to it.
	if (m_pxPhoton)
		m_pxPhoton->m_xPosition = xPosition;
	if (Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(m_iCoronaHandle))
		pxCorona->Place(xPosition);
}
