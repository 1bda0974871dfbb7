#pragma once
// The presentation half of a cutscene controller, made by the entity system when the first start
// message (98 or 99) reaches a GUID without a client entity. It finds the cutscene by name hash
// (again at each start until found), starts it (a resumed cutscene advanced to its time without
// sending messages again), advances it every frame by the game time slice, draws it, stops it, and
// takes the enabled event groups and camera changes. It finishes its cutscene when it goes.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

class Kelvo_Cutscene;

class Kelvo_ClientEntity_CutsceneController : public Kelvo_Entity_Renderable
{
public:
	static constexpr u16 CLASSIFICATION = 3;

	explicit Kelvo_ClientEntity_CutsceneController(u32 uGuid);
	~Kelvo_ClientEntity_CutsceneController() override;

	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	void Render() override;

	Kelvo_Cutscene* m_pxCutscene = nullptr;
	bool m_bInitialised = false;
	bool m_bPlaying = false;
	u32 m_uCutsceneHash = 0;

private:
	bool Start(const Kelvo_Message& rxMsg);
	// The cutscene plays on; otherwise this controller stops playing it.
	bool StillPlaying();
};
