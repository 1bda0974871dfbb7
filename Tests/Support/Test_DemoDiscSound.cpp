#include "Tests/Support/Test_DemoDiscSound.h"

#include <cstring>

#include "Host/AX/Host_AudioSink.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_Paths.h"

Test_DemoDiscSound::Test_DemoDiscSound() : m_xDisc(std::string(Test_BinaryDir()) + "/disc")
{
	Kelvo_Texture_Management::Initialise();
	Kelvo_Material_System::Initialise();
	Kelvo_Physics_Environment::Reset();
	Kelvo_Environment_System::Initialise();
	Kelvo_Module_System::Reset();
	Kelvo_Sound_System::Initialise();
}

Test_DemoDiscSound::~Test_DemoDiscSound()
{
	Kelvo_Sound_System::Shutdown();
	Kelvo_ModuleReverb_System::Reset();
	Kelvo_GX_SmoothSkinRenderer::Reset();
	Kelvo_AnimTable_System::Reset();
	Kelvo_Animation_System::Reset();
	Kelvo_Module_System::Reset();
	Kelvo_Environment_System::Shutdown();
	Kelvo_Physics_Environment::Reset();
	Kelvo_Material_System::Shutdown();
	Kelvo_Texture_Management::Shutdown();
}

std::vector<f32> Test_WavLeft(const std::string& xWav)
{
	constexpr size_t kuHeader = 44;
	std::vector<f32> af;
	for (size_t i = kuHeader; i + 4 <= xWav.size(); i += 4)
	{
		s16 s;
		std::memcpy(&s, xWav.data() + i, 2);
		af.push_back(f32(s) / 32768.0f);
	}
	return af;
}

size_t Test_ToneOnset(const std::vector<f32>& afSamples, f32 fFrequency, f32 fLevel, size_t uFrom)
{
	constexpr size_t kuStretch = HOST_AUDIO_RATE / 20, kuStep = HOST_AUDIO_RATE / 200;
	for (size_t u = uFrom; u + kuStretch <= afSamples.size(); u += kuStep)
		if (Test_ToneAmplitude(afSamples, fFrequency, u, kuStretch) >= fLevel)
			return u + kuStretch / 2;
	return afSamples.size();
}
