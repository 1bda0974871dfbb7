#pragma once
// The client twin of the look-at trigger (see Kelvo_ServerEntity_LookAtTrigger), made by the factory
// from the level's chunk or by the first client update (90) that reaches a GUID without one. It asks
// its server twin for the settings (93, at once and then every second until 121 answers) and does
// nothing else before they come. Then, while active and with players to test, it tests every 0.2 s
// the local players' cameras: the i-th player in the players' list on camera i, each camera made
// current in turn and the current camera restored afterwards; a changed count goes to the server in
// message 122. Its active flag follows message 90.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_ClientEntity_LookAtTrigger : public Kelvo_Entity_Client
{
public:
	static constexpr u16 CLASSIFICATION = 35;
	static constexpr f32 kfRequestInterval = 1.0f;
	static constexpr s32 kiAnyPlayer = -1;
	static constexpr s32 kiNoPlayer = -2;
	static constexpr u32 kuFirstPlayerGuid = 1000;

	static Kelvo_ClientEntity_LookAtTrigger* Create(u32 uGuid);
	// On the client updateable list; asks for the settings last of all, since the answer may arrive
	// before the constructor returns.
	explicit Kelvo_ClientEntity_LookAtTrigger(u32 uGuid);
	~Kelvo_ClientEntity_LookAtTrigger() override;

	void Update() override;
	// 121: the settings (a payload shorter than the record sets none); either way the request stops
	// and the first test falls within 0.2 s. 90: the active flag. Others: the entity's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	bool m_bActive = false;
	f32 m_fMaxDistance = 0.0f, m_fMinDistance = 0.0f;
	bool m_bUseScreenArea = false;
	// The edge and centre dead zones with the screen area, else the cosines of the largest and
	// smallest angle.
	f32 m_fFirstFloat = 0.0f, m_fSecondFloat = 0.0f;
	bool m_bUseLOS = false;
	bool m_bTriggerOnNotLooking = false;
	f32 m_fInwardConeCosMaxAngle = 0.0f;
	bool m_bAdjustForFOV = false;
	s32 m_iSpecifiedPlayer = kiNoPlayer;
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	s32 m_iNumberCurrentlyTriggering = 0;
	f32 m_fUpdateTimer = kfRequestInterval;
	bool m_bReceivedCreateMessage = false;

private:
	void RequestCreationData() const;
	void TakeCreationData(const Kelvo_Message& rxMsg);
	void TestCameras();
	// The current camera's test.
	bool IsCameraLooking() const;
	bool PassesViewTest(const Kelvo_Vector_3& xForward, const Kelvo_Vector_3& xDirection) const;
};
