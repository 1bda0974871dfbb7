#pragma once
// Following up one threat a sense reported: the character turns towards it for half a second; a
// threat sensed again within the last second by then is confirmed at once, otherwise the character
// goes to where it was sensed (walking to a sound, running to a sighting), looks round there for half a
// second (the search animation) and confirms the threat if it was sensed again meanwhile, else gives
// up. It finishes with the threat's source in m_uTargetFoundGuid when confirmed, with 999 there when it
// gave up or the senses forgot the record. A walk that fails starts the look again.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

struct Quor_Knowledge;

class Quor_Project_Behaviour_Investigate : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1005;
	static constexpr u16 MSG_CREATE = 32824;
	static constexpr u32 kuNoGuid = 999;
	static constexpr u32 kuSenseVision = 0;
	static constexpr u32 kuSenseHearing = 1;
	static constexpr u32 kuCodeAnimSearch = 0x800;
	static constexpr f32 kfLookTime = 0.5f;
	static constexpr f32 kfGiveUpTime = 0.5f;
	static constexpr f32 kfConfirmedAge = 1.0f; // a record sensed again within this many seconds
	static constexpr f32 kfTurnRate = 1.0f;
	static constexpr f32 kfArrivalRange = 1.0f;

	enum State : u32
	{
		UNSET = 0,
		FOUND_THREAT = 1,
		GIVING_UP = 2,
		LOOKING_AROUND = 3,
		LOST_THREAT = 4,
		MOVING_TO_THREAT_POSITION = 5
	};

	explicit Quor_Project_Behaviour_Investigate(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Investigate() override;

	// 32824 names the threat (the payload's sense, record and source); handled also without one.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Succeeds while the sense still holds the record.
	bool Activate() override;
	void Deactivate() override;
	void Update(float fTimeslice) override;

	// The record followed: the sense's record with the ID, else its record of the source; none for a
	// sense other than vision and hearing or a character without that sense.
	Quor_Knowledge* GetThreatKnowledge() const;

	State m_eState = UNSET;
	f32 m_fStateTimer = 0.0f; // counts down
	u32 m_uSenseType = kuSenseVision;
	u32 m_uThreatKnowledgeID = 0;
	u32 m_uThreatSourceGuid = kuNoGuid;
	u32 m_uTargetFoundGuid = kuNoGuid;

private:
	// A record sensed within the last second names the target and finishes the behaviour.
	bool Confirm(const Quor_Knowledge& rxThreat);
	void LookAround(const Quor_Knowledge& rxThreat, float fTimeslice);
	// A walker to the record's position; false when none was made.
	bool StartWalking(const Quor_Knowledge& rxThreat);
	void LeaveWalking(State eState, f32 fTimer);
	void SetState(State eState, f32 fTimer)
	{
		m_eState = eState;
		m_fStateTimer = fTimer;
	}
};
