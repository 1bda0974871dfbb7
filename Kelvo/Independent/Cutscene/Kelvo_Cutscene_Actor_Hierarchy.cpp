/*
 * Drives an animated model in a cutscene: it finds and loads the skin and animation files, poses
 * the model from its tracks and root animation, and keeps its attachments in step. Skin and
 * animation are held as indices into name tables of the cutscene, with file names in parallel
 * tables under the same index. Update runs the base movement first, then orientation, then the
 * animation's own movement, and updates the attachments last because they depend on the finished
 * pose. PreDestructionCleanup gives the table entries back and needs the cutscene's tables to be
 * still there.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"

#include <cstdio>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

namespace
{
// snprintf cuts a longer path to fit and still terminates it.
constexpr size_t kuPathCharacters = 200;

bool IsAnimationLoaded(const Kelvo_String& rxName)
{
	return Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID(rxName.Buffer)) != nullptr;
}
} // namespace

Kelvo_Cutscene_Actor_Hierarchy::Kelvo_Cutscene_Actor_Hierarchy(Kelvo_Cutscene* pxCutscene)
	: Kelvo_Cutscene_Actor(pxCutscene, TYPE_HIERARCHY)
{
}

// Owns the attachments and the box made by SetCollisionObject, but not a collision object that
// belongs to the skin.
Kelvo_Cutscene_Actor_Hierarchy::~Kelvo_Cutscene_Actor_Hierarchy()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_CUTSCENE);
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		delete m_ppxAttachments[i];
	delete[] m_ppxAttachments;
	Kelvo_ResourceAllocator::PopResource();
	delete m_pxCollisionObject;
}

const Kelvo_String& Kelvo_Cutscene_Actor_Hierarchy::SkinName() const { return Cutscene->SkinNames.Entry(SkinID); }

const Kelvo_String& Kelvo_Cutscene_Actor_Hierarchy::AnimationName(int iIndex) const
{
	return Cutscene->AnimationNames.Entry(iIndex);
}

// Without tracks the actor keeps the far-away start pose.
void Kelvo_Cutscene_Actor_Hierarchy::Initialise()
{
	// The base call writes the far-away position, so it must come before the track's start pose is
	// sampled.
	Kelvo_Cutscene_Actor::Initialise();
	if (NumberOfTracks > 0)
	{
		const Kelvo_Cutscene_Track* pxNext = NumberOfTracks > 1 ? Tracks[1] : nullptr;
		// Time 0 matches the track timer that was just reset, so the actor stands at its start
		// before the first Update.
		Tracks[0]->GetPositionFromTime(0.0f, &Position, pxNext);
		Tracks[0]->GetOrientationFromTime(0.0f, &Orientation, pxNext);
	}
	m_bIgnoreAnimMovement = false;
}

void Kelvo_Cutscene_Actor_Hierarchy::Finish()
{
	delete m_pxCollisionObject;
	// The destructor deletes this pointer too, so it must not keep the old address.
	m_pxCollisionObject = nullptr;
	Kelvo_Cutscene_Actor::Finish();
}

void Kelvo_Cutscene_Actor_Hierarchy::PreDestructionCleanup()
{
	// Names and file names share one index, so both entries are released together. Setting the
	// index to -1 makes a second call release nothing.
	if (AnimID != -1)
	{
		Cutscene->AnimationNames.ReleaseEntry(AnimID);
		Cutscene->AnimationFileNames.ReleaseEntry(AnimID);
		AnimID = -1;
	}
	if (SkinID != -1)
	{
		Cutscene->SkinNames.ReleaseEntry(SkinID);
		Cutscene->SkinFileNames.ReleaseEntry(SkinID);
		SkinID = -1;
	}
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->PreDestructionCleanup();
}

void Kelvo_Cutscene_Actor_Hierarchy::Update(float fFrameTime)
{
	if (NumberOfTracks <= 0)
		return;
	Kelvo_Cutscene_Actor::Update(fFrameTime);
	if (!m_bAttached)
		UpdateOrientation();
	Kelvo_Animation* pxAnimation = GetAnimation();
	if (pxAnimation && !m_bIgnoreAnimMovement)
	{
		UpdateAnimTimers();
		Kelvo_AnimationController_Group& rxRoot = pxAnimation->m_xRootControllerGroup;
		// The frame stamp limits the blend to one per frame, and a box needs a skin to be measured
		// from.
		if (pxAnimation->GetSkin() && pxAnimation->m_uFrameOfLastBoundingBoxUpdate != Kelvo_Timers::s_uFrameNumber)
		{
			if (rxRoot.m_uFlags & 1u)
				rxRoot.BlendBoundingBox(*pxAnimation->GetSkin(), 1.0f, nullptr);
			pxAnimation->m_uFrameOfLastBoundingBoxUpdate = Kelvo_Timers::s_uFrameNumber;
		}
		// The animation moves the actor only while its track stands still.
		Kelvo_Vector_3 xOffset;
		if (rxRoot.GetMovementOffset(&xOffset, nullptr) && GetCurrentTrack()->GetSpeedFromTime(m_fTrackTimer) == 0.0f)
			Position += xOffset * Orientation;
	}
	if (pxAnimation)
	{
		// The actor may have moved, so stamps that match no frame mark the bones and box as out of
		// date, here and in the attachments.
		pxAnimation->m_uFrameOfLastBoneUpdate = Kelvo_Animation::kuNoFrame;
		pxAnimation->m_uFrameOfLastBoundingBoxUpdate = Kelvo_Animation::kuNoFrame;
		for (int i = 0; i < m_iNumberOfAttachments; ++i)
			m_ppxAttachments[i]->InvalidateBonesUpdateFrameStamp();
	}
	// The attachments need this frame's marker places.
	if (pxAnimation && m_iNumberOfAttachments > 0)
	{
		UpdateAnimTimers();
		pxAnimation->Render(Position, Orientation,
							 Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
	}
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		m_ppxAttachments[i]->Update(fFrameTime);
}

// Called by FollowWithBody once the body exists. Returning false, as when the animation or skin is
// not there yet, makes the caller destroy the body and try again on a later update. The skin's own
// collision object is preferred; otherwise a box is built from the skin's collision bounds and
// owned by this actor.
bool Kelvo_Cutscene_Actor_Hierarchy::SetCollisionObject()
{
	const Kelvo_Animation* pxAnimation = GetAnimation();
	if (!m_pxDynamicObject || !pxAnimation || !pxAnimation->GetSkin())
		return false;
	const Kelvo_Hierarchy_Skin& rxSkin = *pxAnimation->GetSkin();
	if (rxSkin.GetCollisionObject())
	{
		m_pxDynamicObject->SetCollisionObject(rxSkin.GetCollisionObject());
		return true;
	}
	// An earlier attempt may have left a box behind.
	delete m_pxCollisionObject;
	m_pxCollisionObject = new Kelvo_Collision_Box(rxSkin.GetCollisionBB());
	m_pxDynamicObject->SetCollisionObject(m_pxCollisionObject);
	return true;
}

// Without a skin name nothing is loaded, not even the animation. A recorded skin file is used
// directly; otherwise two places are tried. For skin Guard and directory Dock these are
// Characters\Guard\Guard.klv, then Cutscenes\Dock\Props\Guard.klv.
void Kelvo_Cutscene_Actor_Hierarchy::LoadFiles()
{
	if (SkinID == -1 || SkinName().IsEmpty())
		return;
	const char* szSkin = SkinName().Buffer;
	if (!Kelvo_Animation_System::s_xHandler.GetSkin(szSkin))
	{
		Kelvo_String* pxSkinFile = Cutscene->SkinFileNames.EntryToWrite(SkinID);
		if (!pxSkinFile || pxSkinFile->IsEmpty())
		{
			char szPath[kuPathCharacters];
			std::snprintf(szPath, sizeof(szPath), "Characters\\%s\\%s.klv", szSkin, szSkin);
			if (!LoadKelvoFile(szPath) && !Cutscene->CutsceneDirectory.IsEmpty())
			{
				std::snprintf(szPath, sizeof(szPath), "Cutscenes\\%s\\Props\\%s.klv", Cutscene->CutsceneDirectory.Buffer, szSkin);
				LoadKelvoFile(szPath);
			}
			// szPath holds the last path tried. It is recorded only once the skin can really be
			// found, so that a wrong guess is not reused later.
			if (pxSkinFile && Kelvo_Animation_System::s_xHandler.GetSkin(szSkin))
				*pxSkinFile = szPath;
		}
		else
			LoadKelvoFile(pxSkinFile->Buffer);
	}
	if (AnimID == -1)
		return;
	// Takes the path that LoadAnimFile may write when the table offers no entry; it is then thrown
	// away.
	Kelvo_String xNoFile;
	Kelvo_String* pxAnimFile = Cutscene->AnimationFileNames.EntryToWrite(AnimID);
	LoadAnimFile(AnimationName(AnimID), pxAnimFile ? *pxAnimFile : xNoFile);
}

// Tries the cheapest source first: an animation already loaded, then the recorded file, then the
// skin's Anims folder and the cutscene's directory. If the recorded file fails to load, the search
// goes on to the guessed paths.
bool Kelvo_Cutscene_Actor_Hierarchy::LoadAnimFile(const Kelvo_String& rxAnimName, Kelvo_String& rxAnimFileName)
{
	if (rxAnimName.IsEmpty())
		return false;
	if (IsAnimationLoaded(rxAnimName))
		return true;
	if (!rxAnimFileName.IsEmpty() && LoadKelvoFile(rxAnimFileName.Buffer))
		return true;
	const Kelvo_String& rxSkin = SkinName();
	if (rxSkin.IsEmpty())
		return false;
	char szPath[kuPathCharacters];
	std::snprintf(szPath, sizeof(szPath), "Characters\\%s\\Anims\\%s.klv", rxSkin.Buffer, rxAnimName.Buffer);
	if (!LoadKelvoFile(szPath) && !Cutscene->CutsceneDirectory.IsEmpty())
	{
		std::snprintf(szPath, sizeof(szPath), "Cutscenes\\%s\\%s.klv", Cutscene->CutsceneDirectory.Buffer, rxAnimName.Buffer);
		LoadKelvoFile(szPath);
	}
	// A guessed file may load without holding this animation, so success is judged by looking the
	// name up again.
	if (!IsAnimationLoaded(rxAnimName))
		return false;
	rxAnimFileName = szPath;
	return true;
}

// Switches only the first attachment with this ID; an unknown ID changes nothing.
void Kelvo_Cutscene_Actor_Hierarchy::ActivateAttachment(u32 uID, bool bActive)
{
	for (int i = 0; i < m_iNumberOfAttachments; ++i)
		if (m_ppxAttachments[i]->m_uID == uID)
		{
			m_ppxAttachments[i]->Activate(bActive);
			return;
		}
}
