// The gamescene behaviour's saved record. Version 2 is written; versions 0 and 1 (without the distance
// along the link, and with the behaviour's base part last or not at all) are read too. A record is
// read whole into a copy before anything is applied, so a record cut short, or one whose state values
// lie outside their enumerations, is refused with the brain's record and changes nothing.
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"

namespace
{
// Flattens the behaviour's live state into a record and rebuilds it. Writing sends the version,
// the base class part and then the fields in one fixed order; reading fills a Saved copy in that
// order, checks it and only then assigns the members. Pointers are not stored: the widget travels
// as its guid and the animation template as its unique ID, and both are looked up again on load.
// The actor message, the cover state and the owner's physics come last in a load, because they
// work from the members just restored.
constexpr u32 kuNoTemplate = 0xFFFFFFFFu;

// The saved fields from the state on, in the order of version 2.
struct Saved
{
	// Enumerations are held as plain s32, so that a value can be range-checked before it is cast.
	s32 iState = 0;
	u32 uWidget = Quor_Behaviour_Gamescene::kuNoGuid;
	u32 uFlags = 0;
	// fDistance keeps its 0 when the record is older than version 2, since ReadFields then skips
	// it.
	f32 fTimer = 0.0f, fProportion = 0.0f, fTimeOnLink = 0.0f, fDistance = 0.0f, fSectionLength = 0.0f;
	f32 fLastY = 0.0f, fTimeOnWidget = 0.0f;
	Kelvo_Vector_3 axPoints[4] = {};
	Kelvo_Vector_3 xOldPosition{0.0f, 0.0f, 0.0f};
	u32 uLinkToTake = 0, uCurrentLock = 0, uPendingLock = 0, uShareEndLink = 0, uPathfindTarget = 0;
	s32 iSequenceState = 0;
	u32 uTemplate = kuNoTemplate;
	f32 fSequenceStart = 0.0f;
	u32 uDeathAnimation = 0;
	s32 iCoverState = 0, iEmergeType = 0, iRecoveryState = 0;
	Kelvo_Vector_3 xRecoveryPosition{0.0f, 0.0f, 0.0f};
};

void Read(Kelvo_Chunk_Stream& rxStream, Kelvo_Vector_3& rxVector) { rxStream >> rxVector.x >> rxVector.y >> rxVector.z; }
void Write(Kelvo_Chunk_Stream& rxStream, const Kelvo_Vector_3& rxVector) { rxStream << rxVector.x << rxVector.y << rxVector.z; }

// The order here must match WriteToChunkStream from the state on; a field added to one side alone
// shifts every value after it. A new field needs a version test like the one for fDistance, or
// older records no longer line up.
void ReadFields(Kelvo_Chunk_Stream& rxStream, s32 iVersion, Saved& rxSaved)
{
	rxStream >> rxSaved.iState >> rxSaved.uWidget >> rxSaved.uFlags >> rxSaved.fTimer >> rxSaved.fProportion >> rxSaved.fTimeOnLink;
	if (iVersion >= 2)
		rxStream >> rxSaved.fDistance;
	rxStream >> rxSaved.fSectionLength >> rxSaved.fLastY >> rxSaved.fTimeOnWidget;
	for (Kelvo_Vector_3& rxPoint : rxSaved.axPoints)
		Read(rxStream, rxPoint);
	Read(rxStream, rxSaved.xOldPosition);
	rxStream >> rxSaved.uLinkToTake >> rxSaved.uCurrentLock >> rxSaved.uPendingLock >> rxSaved.uShareEndLink >> rxSaved.uPathfindTarget;
	rxStream >> rxSaved.iSequenceState >> rxSaved.uTemplate >> rxSaved.fSequenceStart >> rxSaved.uDeathAnimation;
	rxStream >> rxSaved.iCoverState >> rxSaved.iEmergeType >> rxSaved.iRecoveryState;
	Read(rxStream, rxSaved.xRecoveryPosition);
}

// The upper bound is exclusive: a count of 5 accepts 0 to 4. Callers that name a last value
// instead of a count therefore pass it plus 1.
bool InRange(s32 iValue, s32 iCount) { return iValue >= 0 && iValue < iCount; }
} // namespace

void Quor_Behaviour_Gamescene::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The version goes first because the reader needs it to know where the base part lies and
	// whether the distance is present.
	rxStream << kiRecordVersion;
	Quor_Behaviour::WriteToChunkStream(rxStream);
	rxStream << s32(m_eGamesceneState) << (m_pxCurrentNavWidget ? m_pxCurrentNavWidget->GetGuid() : kuNoGuid);
	rxStream << m_uGamesceneBehaviourFlags << m_fTimer << m_fProportionAlongTransitionLink << m_fTimeOnLink;
	rxStream << m_fDistanceAlongLink << m_fTransitionSectionLength << m_fLastYPosition << m_fTimeOnThisNavWidget;
	for (const Kelvo_Vector_3& rxPoint : m_axTransitionPoints)
		Write(rxStream, rxPoint);
	Write(rxStream, m_xOldPosition);
	rxStream << m_uLinkToTake << m_uCurrentLockedNode << m_uPendingLockedNode << m_uMyShareEndLinkGuid << m_uCurrentPathfindTarget;
	rxStream << s32(m_eAnimSequenceState) << (m_pxCurrentAnimationTemplate ? m_pxCurrentAnimationTemplate->m_uUniqueID : kuNoTemplate);
	// The start time is stored relative to the sequence clock, as that clock may read differently
	// at load. A sequence begun at 100 and saved at 103 is written as -3.
	rxStream << m_fAnimSequenceStartTime - Quor_Gamescene_AnimTemplate_System::GetTimeForAnimSequence();
	rxStream << m_uSpecificDeathAnimation << s32(m_eCoverState) << s32(m_eEmergeType) << s32(m_eRecoveryState);
	Write(rxStream, m_xRecoveryPosition);
}

void Quor_Behaviour_Gamescene::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (rxStream.HasReadFailed())
		return;
	// The base part (first from version 2, last in version 1) is read into a copy of the flags, so that
	// a refused record keeps the behaviour's own.
	const u32 uKeptFlags = m_uBehaviourFlags;
	// In version 2 the base part lies between the version and the fields, so it has to be consumed
	// here even though its flags may not be applied yet.
	if (iVersion >= 2)
		Quor_Behaviour::ReadFromChunkStream(rxStream);
	// The base reader writes straight into m_uBehaviourFlags, so the new value is moved aside and
	// the old one put back until the record is accepted. For version 0 both are the same value,
	// and the flags stay as they were.
	u32 uBehaviourFlags = m_uBehaviourFlags;
	m_uBehaviourFlags = uKeptFlags;
	if (iVersion > 2 && !rxStream.HasReadFailed())
		m_uBehaviourFlags = uBehaviourFlags;
	if (iVersion >= 0 && iVersion <= 2)
	{
		Saved xSaved;
		ReadFields(rxStream, iVersion, xSaved);
		if (iVersion == 1)
		{
			// Version 1 has its base part after the fields, so the same swap of flags is done
			// again here.
			Quor_Behaviour::ReadFromChunkStream(rxStream);
			uBehaviourFlags = m_uBehaviourFlags;
			m_uBehaviourFlags = uKeptFlags;
		}
		// One test stands for all the reads above. So far only the copy has been filled, so
		// returning here leaves the members below untouched.
		if (rxStream.HasReadFailed())
			return;
		// The recovery state is itself a gamescene state and shares that bound. The casts further
		// down rely on these checks.
		if (!InRange(xSaved.iState, QUOR_GAMESCENE_STATE_FINISHED + 1) ||
			!InRange(xSaved.iRecoveryState, QUOR_GAMESCENE_STATE_FINISHED + 1) ||
			!InRange(xSaved.iSequenceState, NUM_QUOR_ANIM_SEQUENCE_STATE) || !InRange(xSaved.iCoverState, NUM_QUOR_COVER_STATE) ||
			!InRange(xSaved.iEmergeType, NUM_QUOR_COVER_EMERGE_TYPE))
		{
			Kelvo_LoadRefusal::Log("Gamescene behaviour of %u: record refused: state %d, recovery state %d, sequence state %d, "
								   "cover state %d or emerge type %d is out of range\n",
								   GetOwnerGuid(), xSaved.iState, xSaved.iRecoveryState, xSaved.iSequenceState,
								   xSaved.iCoverState, xSaved.iEmergeType);
			// The reads themselves succeeded, so the stream has to be marked by hand for the
			// caller to see a refusal.
			rxStream.MarkReadFailed();
			return;
		}

		m_uBehaviourFlags = uBehaviourFlags;
		// The widget: one that no longer exists finishes the behaviour; UNSET restores none.
		bool bGaveUp = false;
		m_eGamesceneState = QUOR_GAMESCENE_STATE(xSaved.iState);
		if (m_eGamesceneState != QUOR_GAMESCENE_STATE_UNSET)
		{
			// The guid must lead to a node that also has gamescene data. Pointer, base data and
			// guid are then set together, so that they describe the same widget.
			Kelvo_ServerEntity_Node* pxWidget = Kelvo_ServerEntity_Node::FindNode(xSaved.uWidget);
			Kelvo_Gamescene_Node_Base* pxBase = pxWidget ? GetGamesceneBaseData(pxWidget) : nullptr;
			if (pxBase)
			{
				m_pxCurrentNavWidget = pxWidget;
				m_pxCurrentGamesceneBaseData = pxBase;
				m_uCurrentNavWidgetGuid = xSaved.uWidget;
			}
			else
			{
				// The rest of the record is still applied after this; bGaveUp makes the end of the
				// block override the restored state.
				Fail();
				bGaveUp = true;
			}
		}
		const u32 uFlagsAfterGivingUp = m_uBehaviourFlags;
		m_uGamesceneBehaviourFlags = xSaved.uFlags;
		m_fTimer = xSaved.fTimer;
		m_fProportionAlongTransitionLink = xSaved.fProportion;
		m_fTimeOnLink = xSaved.fTimeOnLink;
		m_fDistanceAlongLink = xSaved.fDistance;
		m_fTransitionSectionLength = xSaved.fSectionLength;
		m_fLastYPosition = xSaved.fLastY;
		m_fTimeOnThisNavWidget = xSaved.fTimeOnWidget;
		for (u32 i = 0; i < 4; ++i)
			m_axTransitionPoints[i] = xSaved.axPoints[i];
		m_xOldPosition = xSaved.xOldPosition;
		m_uLinkToTake = xSaved.uLinkToTake;
		m_uCurrentLockedNode = xSaved.uCurrentLock;
		m_uPendingLockedNode = xSaved.uPendingLock;
		m_uMyShareEndLinkGuid = xSaved.uShareEndLink;
		m_uCurrentPathfindTarget = xSaved.uPathfindTarget;
		m_eAnimSequenceState = QUOR_ANIM_SEQUENCE_STATE(xSaved.iSequenceState);
		if (xSaved.uTemplate != kuNoTemplate)
		{
			// An ID that is not found leaves the current template pointer as it was.
			const s32 iIndex = Quor_Gamescene_AnimTemplate_System::GetIndexFromUniqueID(xSaved.uTemplate);
			if (iIndex >= 0)
				if (Quor_Gamescene_AnimTemplate* pxTemplate = Quor_Gamescene_AnimTemplate_System::GetAnimTemplate(u32(iIndex)))
					m_pxCurrentAnimationTemplate = pxTemplate;
		}
		// This turns the stored offset back into a time on the present clock: -3 loaded when the
		// clock reads 20 gives 17, so the sequence is again 3 s in.
		m_fAnimSequenceStartTime = xSaved.fSequenceStart + Quor_Gamescene_AnimTemplate_System::GetTimeForAnimSequence();
		m_uSpecificDeathAnimation = xSaved.uDeathAnimation;
		m_eCoverState = QUOR_COVER_STATE(xSaved.iCoverState);
		m_eEmergeType = QUOR_COVER_EMERGE_TYPE(xSaved.iEmergeType);
		m_eRecoveryState = QUOR_GAMESCENE_STATE(xSaved.iRecoveryState);
		m_xRecoveryPosition = xSaved.xRecoveryPosition;
		if (bGaveUp)
		{
			// This must follow the assignments above, since the state taken from the record would
			// otherwise stand in place of FINISHED.
			m_eGamesceneState = QUOR_GAMESCENE_STATE_FINISHED;
			m_uBehaviourFlags = uFlagsAfterGivingUp;
		}
	}

	// The actor resumes the sequence in step; cover comes back stepping out or going in.
	if (m_pxCurrentNavWidget && m_eAnimSequenceState >= QUOR_ANIM_SEQUENCE_STATE_ONLINE_PAUSE &&
		m_eAnimSequenceState <= QUOR_ANIM_SEQUENCE_STATE_PLAYING_RIGID_LINK)
		InformActorOfSequenceStart();
	// Neither the cover timer nor the emerge interpolator is in the record, so the state is
	// entered afresh instead of continued. The emerge type must already be restored, because
	// EnterCoverState picks the animation from it.
	if (m_eCoverState == QUOR_COVER_STATE_OUT || m_eCoverState == QUOR_COVER_STATE_HIDE)
		EnterCoverState(QUOR_COVER_STATE_OUT);
	else if (m_eCoverState == QUOR_COVER_STATE_REST || m_eCoverState == QUOR_COVER_STATE_IN)
		EnterCoverState(QUOR_COVER_STATE_IN);
	SetOwnerPhysicsForGamescene();
}
