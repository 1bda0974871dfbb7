#pragma once
// The volume entities over the trigger fixture: chunks made by the real factory on the server, the
// client or both, the engine cameras placed by the test (and put back as they were afterwards), and a
// volume trigger of classification 20 whose occupancy the test sets, made through a row of the game's
// table as the game's class is.
#include <array>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_CameraVolume.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_AdvancedVolumeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CameraVolume.h"
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

class Kelvo_VolumeTest_Trigger : public Kelvo_ServerEntity_AdvancedVolumeTrigger
{
public:
	using Kelvo_ServerEntity_AdvancedVolumeTrigger::Kelvo_ServerEntity_AdvancedVolumeTrigger;
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		return new Kelvo_VolumeTest_Trigger(rxData.GetGuid(), rxData.Cursor());
	}
	bool IsVolumeOccupied() override
	{
		++m_iAsked;
		return m_bOccupied;
	}

	bool m_bOccupied = false;
	int m_iAsked = 0;
};

// The camera volumes' rows, which are the game's: both halves made as the game's classes are.
struct Kelvo_VolumeTest_CameraVolumeRows
{
	static Kelvo_Entity_Server* CreateServer(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxVolume = new Kelvo_ServerEntity_CameraVolume(rxData.GetGuid());
		pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxVolume;
	}
	static Kelvo_Entity_Client* CreateClient(Kelvo_Entity_ChunkData& rxData)
	{
		return new Kelvo_ClientEntity_CameraVolume(rxData.GetGuid(), rxData.Cursor());
	}

	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 51, &CreateServer};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ClientCreator>, Kelvo_Chunk_Entity::ClientCreator>
		m_xClientRow{Kelvo_Chunk_Entity::s_xProjectClientCreators, 51, &CreateClient};
};

class Kelvo_VolumeTest : public Kelvo_TriggerTest
{
public:
	typedef Tool_VolumeWriter V;
	typedef Kelvo_Vector_3 V3;

protected:
	void SetUp() override
	{
		Kelvo_TriggerTest::SetUp();
		m_axCameras = std::to_array(Kelvo_Camera::s_axCameraStorage);
		m_iCameras = Kelvo_Camera::s_iNumberOfCameras;
		m_uCamera = Kelvo_Camera::s_uCameraIndex;
		for (u32 i = 0; i < Kelvo_Camera::kuNumberOfCameraSlots; ++i)
			PlaceCamera(i, V3(1000.0f, 1000.0f, 1000.0f), false);
		Kelvo_Camera::SetNumberOfCameras(2);
		Kelvo_Camera::SetCameraIndex(0);
	}
	void TearDown() override
	{
		Kelvo_TriggerTest::TearDown();
		std::copy(m_axCameras.begin(), m_axCameras.end(), Kelvo_Camera::s_axCameraStorage);
		Kelvo_Camera::SetNumberOfCameras(m_iCameras);
		Kelvo_Camera::SetCameraIndex(m_uCamera);
	}

	// Camera i at the position, looking along the heading (radians about Y; 0 looks along +Z).
	static void PlaceCamera(u32 i, const V3& xPosition, bool bActive, f32 fHeading = 0.0f)
	{
		const u32 uCurrent = Kelvo_Camera::s_uCameraIndex;
		Kelvo_Camera::SetCameraIndex(i);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(xPosition);
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, fHeading, 0.0f));
		Kelvo_Camera::s_axCameraStorage[i].m_bIsActive = bActive;
		Kelvo_Camera::SetCameraIndex(uCurrent);
	}

	// The factory on one ENTI chunk of the buffer, for the sides the flags leave.
	static void MakeChunk(u32 uGuid, u16 usClassification, const W::Bytes& aucBuffer, u32 uFlags = 0)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, usClassification, uFlags, aucBuffer);
		const Test_Written xWritten(xOut);
		Kelvo_Chunk_Entity xHeader;
		std::memcpy(static_cast<void*>(&xHeader), xWritten.Data(), sizeof(xHeader));
		Kelvo_BE_Cursor xBody(xWritten.Data() + sizeof(xHeader), xWritten.Size() - sizeof(xHeader));
		xHeader.Process(xBody);
	}
	template <class T> static T* Server(u32 uGuid) { return dynamic_cast<T*>(Kelvo_Entity_Server::s_xList.Find(uGuid)); }
	template <class T> static T* Client(u32 uGuid) { return dynamic_cast<T*>(Kelvo_Entity_Client::s_xList.Find(uGuid)); }

	static Kelvo_VolumeTest_Trigger* MakeTrigger(u32 uGuid, const V::VolumeTrigger& rxPart, bool bActive = true)
	{
		return Make<Kelvo_VolumeTest_Trigger>(uGuid, 20,
											  W::Join({W::ActivatableHead(3, bActive), W::TriggerPart(4, {0, 1, 2, 3, 4}),
													   V::VolumeTriggerPart(rxPart)}));
	}

	Kelvo_VolumeTest_CameraVolumeRows m_xCameraVolumeRows;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xTriggerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 20, &Kelvo_VolumeTest_Trigger::Create};
	std::array<Kelvo_CameraData, Kelvo_Camera::kuNumberOfCameraSlots> m_axCameras;
	s32 m_iCameras = 1;
	u32 m_uCamera = 0;
};
