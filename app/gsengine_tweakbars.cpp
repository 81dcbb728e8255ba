// The tuning bars of a level: the post-processing bar over the world's look,
// the particles bar over the selected system, its model and its particle
// template, and the lights bar over the selected light. Every row is bound by
// address, so an edit changes the live value; the bars are hidden until the
// key their labels name (O) shows them.
#include "app/gsengine.h"

#include <algorithm>

#include "app/inputmanager.h"
#include "app/statemanager.h"
#include "core/gameparams.h"
#include "platform/tweakbar.h"
#include "render/device.h"
#include "render/lightmanager.h"
#include "render/particlemanager.h"
#include "scripting/console.h"
#include "world/gameworld.h"

namespace {

// One row of a bar: a variable (read-only or not) or, with a callback, a button.
struct TBarRow {
  // Identifies the row within its bar, so it has to be unique there: the separators of the lights
  // bar are named ----, ----2 and ----3 although all three are labelled ----. makeselectable also
  // finds its row by this name, and the trailing space of the index rows is part of it.
  const char* name;
  // The library's parameter text with group, label, range and step. An empty one leaves the
  // library's defaults, so corners_strength shows under its own name and outside the CORNERS
  // group.
  const char* definition;
  // Tells the library how to read the bytes behind the address, so it has to agree with the field:
  // TW_TYPE_FLOAT for a float, TW_TYPE_INT32 for a 32-bit integer, TW_TYPE_BOOLCPP for a bool,
  // TW_TYPE_STDSTRING for a std::string. The address is a void pointer, so the compiler does not
  // notice a mismatch.
  TwType type;
  // Borrowed address of the live value, null for a button. The library keeps it and reads through
  // it for as long as the bar exists, so the object behind it must neither move nor be freed
  // before the bar is deleted or rebuilt.
  void* variable;
  // Chooses between the read-only and the read-write call in addrows. The index rows start out
  // read-only as well, and makeselectable opens them afterwards.
  bool readonly;
  // A non-null callback turns the row into a button, and type, variable and readonly are then
  // ignored. The null default lets variable rows stop after five values; a button gives six.
  TwButtonCallback button = nullptr;
};

// The separators of the lights bar show no value.
std::string separator;

// Has the signature that the library demands of a button callback. The argument is the client
// pointer, which addrows passes as null, so the lights are reached through their singleton. The
// manager saves as a whole, not just the selected light, and a failure is reported on the console.
void savelights(void*) {
  if (!TLightManager::getinstance().save()) CConsole::getinstance().print("<FAILED> the lights file could not be written", 255, 0, 0);
}
// Counterpart of savelights for the particle manager: the press does not depend on which system is
// selected.
void saveparticles(void*) {
  if (!TParticleManager::getinstance().save()) CConsole::getinstance().print("<FAILED> the particles file could not be written", 255, 0, 0);
}
// Looks the system up by the selected index at the moment of the press instead of holding a
// pointer to it, so the callback stays the same when another system is picked.
void resetsystem(void*) {
  GSEngine& e = GSEngine::getinstance();
  std::vector<TParticleSystem*>& systems = TParticleManager::getinstance().systems;
  // The index is checked against the list as it is now, which may differ from the one the bar was
  // built for. With three systems 0 to 2 pass; with an empty list even 0 fails, and the press does
  // nothing.
  if (e.selectedparticlesystem >= 0 && e.selectedparticlesystem < static_cast<int>(systems.size()))
    systems[static_cast<size_t>(e.selectedparticlesystem)]->restartmodel();
}

// Adds the rows in the order of the list. The row records are temporaries that end with the call,
// which is harmless for the bar because it needs only the addresses of the values and the texts,
// and the texts are string literals.
void addrows(TwBar* bar, const std::vector<TBarRow>& rows) {
  for (const TBarRow& r : rows) {
    // The button test has to come first: a button row carries a null variable and readonly false,
    // and would otherwise be added as an editable variable without an address.
    if (r.button) TwAddButton(bar, r.name, r.button, nullptr, r.definition);
    else if (r.readonly) TwAddVarRO(bar, r.name, r.type, r.variable, r.definition);
    else TwAddVarRW(bar, r.name, r.type, r.variable, r.definition);
  }
}

// The index row picks the light or system the bar shows: read-write within the list.
void makeselectable(TwBar* bar, int count) {
  // Matches the exact name, trailing space included, and leaves a bar without such a row
  // unchanged. It has to run after addrows, which creates the row.
  for (TwRow& row : bar->rows)
    if (row.name == "index ") {
      row.readonly = false;
      row.min = 0;
      // Five lights give the range 0 to 4 and a single one gives 0 to 0; the max keeps an empty
      // list from producing -1. The limit is fixed when the bar is built and does not follow the
      // list until createtweakbars runs again.
      row.max = static_cast<float>(std::max(0, count - 1));
    }
}

// Shortens the layout texts below, which join pixel positions and sizes into strings.
std::string number(int n) { return std::to_string(n); }

}  // namespace

// The library has to be started on the device before a bar can be made, and it needs the window
// size to place them. enter calls this after loading the level, so that createtweakbars looks at
// the lights and systems of the new level and not of the one before.
void GSEngine::starttweakbars() {
  TwInit(TW_DIRECT3D9, getdevice());
  TwWindowSize(gameparams.width, gameparams.height);
  // The old selections were indices into the previous level's lists, so both go back to the first
  // entry.
  selectedlight = 0;
  selectedparticlesystem = 0;
  // Set before the bars are built, because createtweakbars ends by giving them the visibility that
  // this flag asks for.
  showtweakbars = false;
  createtweakbars();
}

void GSEngine::stoptweakbars() {
  // Toggling, instead of just clearing the flag, also captures the mouse again and hides the
  // cursor; otherwise both would stay free after the level is left with the bars open. It comes
  // before TwTerminate because it still addresses the bars.
  if (showtweakbars) toggletweakbars();
  // The pointers are cleared right after this because createtweakbars deletes every bar whose
  // pointer is not null, and on the next entry it would otherwise pass freed bars to TwDeleteBar.
  TwTerminate();
  // The library has freed the bars with it.
  postprobar = particlesbar = lightsbar = nullptr;
}

// Builds the bars anew from the current selection. Each goes through the same steps: delete the
// old bar, create it, set its layout, add its rows and, for particles and lights, open the index
// row. Rows are tied to the addresses of one light and one system, so a new selection needs new
// rows and not just new values. The showtweakbars flag is left alone, so bars that were open
// before a rebuild are open after it.
void GSEngine::createtweakbars() {
  const int w = gameparams.width, h = gameparams.height;
  // A short name for this screen, whose own fields some rows bind beside those of the world, the
  // systems and the lights.
  GSEngine& e = *this;
  // This is the object that setsharedparams and the post-processing chain read in each frame, so
  // there is no step that applies an edit.
  TRenderTuning& t = world->tuning;

  // This bar needs no light or system and is made in every case. The old one goes first because
  // the library tells bars apart by name, and the new one has the same name.
  if (postprobar) TwDeleteBar(postprobar);
  postprobar = TwNewBar("PostPro_Tweakbar");
  // The left edge is 225 pixels from the right of the window and the bar is 220 wide, which leaves
  // a margin of 5. At 1280 by 720 the position is 1055 364 and the size 220 360. The refresh of
  // 0.1 seconds makes the bar read the bound values again ten times a second, so values changed by
  // the game show up as well.
  TwDefine((" PostPro_Tweakbar label='Post processing Tool (press <<O>>)' refresh=0.1 position='" + number(w - 225) +
            " " + number(h / 2 + 4) + "' size='220 " + number(h / 2) + "' alpha=0 valueswidth=80")
               .c_str());
  {
    // Hides the window width w for the length of this block. It is there for glow_distance, the
    // one row that binds a field of the world itself and not of its tuning.
    CGameWorld& w = *world;
    // Some rows bind a neighbour of the value the effect receives. The corners rows edit the base
    // and jitter, while setsharedparams uploads cornersstrength; the fog rows edit the two
    // targets, while setfog uploads fogcolor and glowfogcolor. The bloom rows start at element 1
    // of their arrays, in line with the blur chain, which takes bloomkernelspread from 1 to 3. The
    // colour correction rows after CC speed bind globals, so those values are not part of the
    // world's tuning.
    addrows(postprobar, {
        {"corners_strength", "", TW_TYPE_FLOAT, &t.cornersstrengthbase, false},
        {"corners_strength_rndm", "group='CORNERS' label='strength_rndm' min=0 max=5 step=0.001 ", TW_TYPE_FLOAT, &t.cornersstrengthjitter, false},
        {"Corners R", "group='CORNERS' label='Corners R' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.cornerscolor.x, false},
        {"Corners G", "group='CORNERS' label='Corners G' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.cornerscolor.y, false},
        {"Corners B", "group='CORNERS' label='Corners B' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.cornerscolor.z, false},
        {"radial_blur_strength", "group='RADIAL BLUR' label='strength' min=0 max=10 step=0.01 ", TW_TYPE_FLOAT, &t.radialblurstrength, false},
        {"fog_start", "group='FOG' label='fog_start' min=0 max=70 step=0.01 ", TW_TYPE_FLOAT, &t.fogstart, false},
        {"fog_end", "group='FOG' label='fog_end' min=0.01 max=300 step=0.01 ", TW_TYPE_FLOAT, &t.fogend, false},
        {"Fog R", "group='FOG' label='Fog R' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.fogtarget.x, false},
        {"Fog G", "group='FOG' label='Fog G' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.fogtarget.y, false},
        {"Fog B", "group='FOG' label='Fog B' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.fogtarget.z, false},
        {"glow_fog_start", "group='GLOW FOG' label='glow_fog_start' min=0 max=70 step=0.01 ", TW_TYPE_FLOAT, &t.glowfogstart, false},
        {"glow_fog_end", "group='GLOW FOG' label='glow_fog_end' min=0.01 max=300 step=0.01 ", TW_TYPE_FLOAT, &t.glowfogend, false},
        {"glow_Fog R", "group='GLOW FOG' label='glow_Fog R' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.glowfogtarget.x, false},
        {"glow_Fog G", "group='GLOW FOG' label='glow_Fog G' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.glowfogtarget.y, false},
        {"glow_Fog B", "group='GLOW FOG' label='glow_Fog B' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.glowfogtarget.z, false},
        {"shadow_opacity", "group='SHADOW' label='opacity' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.shadowopacity, false},
        {"Shadow R", "group='SHADOW' label='Shadow R' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.shadowcolor.x, false},
        {"Shadow G", "group='SHADOW' label='Shadow G' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.shadowcolor.y, false},
        {"Shadow B", "group='SHADOW' label='Shadow B' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.shadowcolor.z, false},
        {"thickness", "group='BORDER' label='thickness' min=0 max=4 step=0.0005 ", TW_TYPE_FLOAT, &t.borderthickness, false},
        {"Border R", "group='BORDER' label='Border R' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bordercolor.x, false},
        {"Border G", "group='BORDER' label='Border G' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bordercolor.y, false},
        {"Border B", "group='BORDER' label='Border B' min=0 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bordercolor.z, false},
        {"R threshold", "group='BLOOM' label='R threshold' min=0.000 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bloomthreshold.x, false},
        {"G threshold", "group='BLOOM' label='G threshold' min=0.000 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bloomthreshold.y, false},
        {"B threshold", "group='BLOOM' label='B threshold' min=0.000 max=1.000 step=0.005 ", TW_TYPE_FLOAT, &t.bloomthreshold.z, false},
        {"brightpass_intensity", "group='BLOOM' label='bpass intensity' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.brightpassintensity, false},
        {"bloom_intensity_secondpass", "group='BLOOM' label='blur intensity2' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.bloomintensity[1], false},
        {"bloom_intensity_thirdpass", "group='BLOOM' label='blur intensity3' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.bloomintensity[2], false},
        {"bloom_intensity_fourthpass", "group='BLOOM' label='blur intensity4' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.bloomintensity[3], false},
        {"bloom_kernel_spread_secondpass", "group='BLOOM' label='kernel_spread2' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.bloomkernelspread[1], false},
        {"bloom_kernel_spread_thirdpass", "group='BLOOM' label='kernel_spread3' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.bloomkernelspread[2], false},
        {"bloom_kernel_spread_fourthpass", "group='BLOOM' label='kernel_spread4' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.bloomkernelspread[3], false},
        {"bloom_blur_weights", "group='BLOOM' label='blur_weights' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.bloomblurweights, false},
        {"bloom_opacity", "group='BLOOM' label='opacity' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.bloomopacity, false},
        {"glow_distance", "group='GLOW' label='glow distance' min=0.000 max=8 step=0.05 ", TW_TYPE_FLOAT, &w.glowdistance, false},
        {"alphapass_intensity", "group='GLOW' label='apass intensity' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.alphapassintensity, false},
        {"glow_intensity_firstpass", "group='GLOW' label='blur intensity1' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.glowintensity[0], false},
        {"glow_intensity_secondpass", "group='GLOW' label='blur intensity2' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.glowintensity[1], false},
        {"glow_intensity_thirdpass", "group='GLOW' label='blur intensity3' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.glowintensity[2], false},
        {"glow_kernel_spread_firstpass", "group='GLOW' label='kernel_spread1' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.glowkernelspread[0], false},
        {"glow_kernel_spread_secondpass", "group='GLOW' label='kernel_spread2' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.glowkernelspread[1], false},
        {"glow_kernel_spread_thirdpass", "group='GLOW' label='kernel_spread3' min=0.000 max=20.0 step=0.02 ", TW_TYPE_FLOAT, &t.glowkernelspread[2], false},
        {"glow_blur_weights", "group='GLOW' label='blur_weights' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.glowblurweights, false},
        {"glow_opacity", "group='GLOW' label='opacity' min=0.000 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &t.glowopacity, false},
        {"fresnel_opacity", "group='FRESNEL (characters only)' label='opacity' min=0.000 max=4.0 step=0.001 ", TW_TYPE_FLOAT, &t.fresnelopacity, false},
        {"CC speed", "group='COLOR CORRECTION' label='CC speed' min=0.1 max=3 step=0.1 ", TW_TYPE_FLOAT, &e.ccspeed, false},
        {"CC luminosity", "group='COLOR CORRECTION' label='luminosity' min=-1.0 max=1.0 step=0.001 ", TW_TYPE_FLOAT, &screenluminosity, false},
        {"CC saturation", "group='COLOR CORRECTION' label='saturation' min=0.0 max=2.0 step=0.001 ", TW_TYPE_FLOAT, &colorcorrectionsaturation, false},
        {"High R", "group='COLOR CORRECTION' label='R' min=-1.000 max=1.000 step=0.005 help='High tone R color correction' ", TW_TYPE_FLOAT, &colorcorrectionhigh.x, false},
        {"High G", "group='COLOR CORRECTION' label='G' min=-1.000 max=1.000 step=0.005 help='High tone G color correction' ", TW_TYPE_FLOAT, &colorcorrectionhigh.y, false},
        {"High B", "group='COLOR CORRECTION' label='B' min=-1.000 max=1.000 step=0.005 help='High tone B color correction' ", TW_TYPE_FLOAT, &colorcorrectionhigh.z, false},
    });
  }

  if (particlesbar) TwDeleteBar(particlesbar);
  // Cleared before the test below, so that a level without systems leaves null here and not the
  // address of the deleted bar. The visibility loops and the next rebuild rely on that.
  particlesbar = nullptr;
  // The list holds pointers, so the rows refer to the system objects themselves, and a list that
  // grows does not move what they point at.
  std::vector<TParticleSystem*>& systems = TParticleManager::getinstance().systems;
  if (!systems.empty() && systems[0]->model) {
    // Brings a stale index back into the list: with four systems 7 becomes 3 and -1 becomes 0.
    // std::clamp needs a lower bound that is not above the upper one, which holds because the list
    // is not empty here.
    selectedparticlesystem = std::clamp(selectedparticlesystem, 0, static_cast<int>(systems.size()) - 1);
    // Recorded after the clamp. If the index from before it were kept, it would differ from the
    // corrected selection, and refreshtweakbars would rebuild the bars in every update.
    builtparticlesystem = selectedparticlesystem;
    // The rows draw on three objects: s is the running system, m the model it points to and p the
    // particle template inside that model.
    TParticleSystem& s = *systems[static_cast<size_t>(selectedparticlesystem)];
    TParticleModel& m = *s.model;
    TParticle& p = m.particle;
    particlesbar = TwNewBar("Particles_Tweakbar");
    // Stands at the left edge with its top at 95 and a height of the window less 100, so it ends 5
    // pixels above the bottom: in a window 720 high, 95 + 620 = 715.
    TwDefine((" Particles_Tweakbar label='Particles Tool (press <<O>>)' refresh=0.1 position='4 95' size='357 " +
              number(h - 100) + "' alpha=0 valueswidth=110")
                 .c_str());
    // What belongs to the system s is shown read-only: its name, counts, activity time, emission
    // flag and origin. The editable settings belong to the model or its template, apart from
    // show_particle_systems_start_points, which belongs to this screen. Both frame counts have a
    // minimum of 1 because drawparticles divides by them, and a zero would send an infinite
    // inv_nframes to the effect.
    addrows(particlesbar, {
        {"save all particle systems", " label='save all particle systems' ", TW_TYPE_UNDEF, nullptr, false, saveparticles},
        {"index ", "group='General' label='index' ", TW_TYPE_INT32, &e.selectedparticlesystem, true},
        {"name ", "group='General' label='name' ", TW_TYPE_STDSTRING, &s.name, true},
        {"type ", "group='General' label='type' ", TW_TYPE_STDSTRING, &m.type, true},
        {"behaviour ", "group='General' label='behaviour' ", TW_TYPE_STDSTRING, &m.behaviour, true},
        {"texture ", "group='General' label='texture' ", TW_TYPE_STDSTRING, &m.texturename, true},
        {"show_particle_systems_start_points", "group='General' label='show_particle_systems_start_points' ", TW_TYPE_BOOLCPP, &e.showparticlestartpoints, false},
        {"nframes_horizontal", "group='General' label='nframes_horizontal' min=1 max=16 step=1 ", TW_TYPE_INT32, &m.nframeshorizontal, false},
        {"nframes_vertical", "group='General' label='nframes_vertical' min=1 max=8 step=1 ", TW_TYPE_INT32, &m.nframesvertical, false},
        {"frame_speed", "group='General' label='frame_speed' min=0 max=60 step=1.0 ", TW_TYPE_FLOAT, &p.framespeed, false},
        {"num_particles", "group='General' label='num_particles' ", TW_TYPE_INT32, &s.livecount, true},
        {"max_num_particles", "group='General' label='max_num_particles' min=0 max=64 ", TW_TYPE_INT32, &m.maxparticles, false},
        {"particle_lifetime", "group='General' label='particle_lifetime' min=0.01 max=1000000 step=0.01", TW_TYPE_FLOAT, &p.lifetime, false},
        {"time_between_new_particles", "group='General' label='time_between_new_particles' min=0.00 max=10 step=0.001 ", TW_TYPE_FLOAT, &m.timebetween, false},
        {"time_between_new_particles_rndm", "group='General' label='time_between_new_particles_rndm' min=0.00 max=20 step=0.05 ", TW_TYPE_FLOAT, &m.timebetweenrndm, false},
        {"particle_softness", "group='General' label='particle_softness' min=0.00 max=10 step=0.0005 ", TW_TYPE_FLOAT, &p.softness, false},
        {"reset", " group='System activity' label='reset' ", TW_TYPE_UNDEF, nullptr, false, resetsystem},
        {"is_active", "group='System activity' label='is_active' ", TW_TYPE_BOOLCPP, &s.emitting, true},
        {"is_timed", "group='System activity' label='is_timed' ", TW_TYPE_BOOLCPP, &m.timed, false},
        {"max_activity_time", "group='System activity' min=0.1 max=20 step=0.1 label='max_activity_time' ", TW_TYPE_FLOAT, &m.maxactivitytime, false},
        {"activity_time", "group='System activity' precision=0.1 step=0.1 label='activity_time' ", TW_TYPE_FLOAT, &s.activitytime, true},
        {"is_limited", "group='System activity' label='is_limited' ", TW_TYPE_BOOLCPP, &m.limited, false},
        {"particle_limit", "group='System activity' min=1 max=64 step=1 label='particle_limit' ", TW_TYPE_INT32, &m.particlelimit, false},
        {"total_num_particles", "group='System activity' precision=1 label='total_num_particles' ", TW_TYPE_INT32, &s.emittedcount, true},
        {"start_point.x (defined in .max)", "group='Start parameters' label='start_point.x (def in .max)' ", TW_TYPE_FLOAT, &s.origin.x, true},
        {"start_point.y (defined in .max)", "group='Start parameters' label='start_point.y (def in .max)' ", TW_TYPE_FLOAT, &s.origin.y, true},
        {"start_point.z (defined in .max)", "group='Start parameters' label='start_point.z (def in .max)' ", TW_TYPE_FLOAT, &s.origin.z, true},
        {"start_point_rndm", "group='Start parameters' label='start_point_rndm' min=0.00 max=40 step=0.05 ", TW_TYPE_FLOAT, &m.startpointrndm, false},
        {"forbid_Y_start_point_rndm", "group='Start parameters' label='forbid_Y_start_point_rndm' ", TW_TYPE_BOOLCPP, &m.forbidystartpoint, false},
        {"start_angle", "group='Start parameters' label='start_angle' min=-3.14 max=3.14 step=0.1 ", TW_TYPE_FLOAT, &m.startangle, false},
        {"start_angle_rndm", "group='Start parameters' label='start_angle_rndm' min=0.00 max=6.3 step=0.1 ", TW_TYPE_FLOAT, &m.startanglerndm, false},
        {"start_size", "group='Start parameters' label='start_size' min=0.00 max=50 step=0.01 ", TW_TYPE_FLOAT, &m.startsize, false},
        {"start_size_rndm", "group='Start parameters' label='start_size_rndm' min=0.00 max=20 step=0.05 ", TW_TYPE_FLOAT, &m.startsizerndm, false},
        {"start_alpha", "group='Start parameters' label='start_alpha' min=0.000 max=1 step=0.001 ", TW_TYPE_FLOAT, &m.startalpha, false},
        {"start_alpha_rndm", "group='Start parameters' label='start_alpha_rndm' min=0.00 max=2 step=0.05 ", TW_TYPE_FLOAT, &m.startalpharndm, false},
        {"start_direction_rndm", "group='Start parameters' label='start_direction_rndm' min=0.00 max=5 step=0.005 ", TW_TYPE_FLOAT, &m.startspeedrndm, false},
        {"speed_factor", "group='Start parameters' label='speed_factor' min=-70 max=70 step=0.005 ", TW_TYPE_FLOAT, &p.speedfactor, false},
        {"speed_factor_rndm", "group='Start parameters' label='speed_factor_rndm' min=0.00 max=100 step=0.005 ", TW_TYPE_FLOAT, &m.speedfactorrndm, false},
        {"gravity.x", "group='Continuous parameters' label='gravity.x' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravity.x, false},
        {"gravity.y", "group='Continuous parameters' label='gravity.y' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravity.y, false},
        {"gravity.z", "group='Continuous parameters' label='gravity.z' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravity.z, false},
        {"gravity_speed.x", "group='Continuous parameters' label='gravity_speed.x' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravityspeed.x, false},
        {"gravity_speed.y", "group='Continuous parameters' label='gravity_speed.y' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravityspeed.y, false},
        {"gravity_speed.z", "group='Continuous parameters' label='gravity_speed.z' min=-100 max=100 step=0.001 ", TW_TYPE_FLOAT, &p.gravityspeed.z, false},
        {"acceleration_factor", "group='Continuous parameters' label='acceleration_factor' min=-20 max=20 step=0.01 ", TW_TYPE_FLOAT, &p.accelerationfactor, false},
        {"rotation_speed", "group='Continuous parameters' label='rotation_speed' min=-40 max=40 step=0.1 ", TW_TYPE_FLOAT, &p.rotationspeed, false},
        {"rotation_speed_rndm", "group='Continuous parameters' label='rotation_speed_rndm' min=0.00 max=20 step=0.05 ", TW_TYPE_FLOAT, &m.rotationspeedrndm, false},
        {"size_speed", "group='Continuous parameters' label='size_speed' min=-10 max=50 step=0.001 ", TW_TYPE_FLOAT, &p.sizespeed, false},
        {"size_speed_rndm", "group='Continuous parameters' label='size_speed_rndm' min=0.00 max=20 step=0.05 ", TW_TYPE_FLOAT, &m.sizespeedrndm, false},
        {"alpha_speed1", "group='Continuous parameters' label='alpha_speed1' min=-5.0 max=20.0 step=0.0001 ", TW_TYPE_FLOAT, &p.alphaspeed1, false},
        {"alpha_time1", "group='Continuous parameters' label='alpha_time1' min=0.0 max=1000000 step=0.005 ", TW_TYPE_FLOAT, &p.alphatime1, false},
        {"alpha_speed2", "group='Continuous parameters' label='alpha_speed2' min=-5.0 max=20.0 step=0.0001 ", TW_TYPE_FLOAT, &p.alphaspeed2, false},
        {"alpha_time2", "group='Continuous parameters' label='alpha_time2' min=0.0 max=1000000 step=0.005 ", TW_TYPE_FLOAT, &p.alphatime2, false},
        {"alpha_speed3", "group='Continuous parameters' label='alpha_speed3' min=-5.0 max=20.0 step=0.0001 ", TW_TYPE_FLOAT, &p.alphaspeed3, false},
        {"vibration_factor", "group='Vibration movement parameters' label='vibration_factor' min=0.00 max=10 step=0.01 ", TW_TYPE_FLOAT, &p.vibrationfactor, false},
        {"vibration_time", "group='Vibration movement parameters' label='vibration_time' min=0.03 max=2 step=0.01 ", TW_TYPE_FLOAT, &p.vibrationtime, false},
        {"vibration_time_rndm", "group='Vibration movement parameters' label='vibration_time_rndm' min=0.00 max=5 step=0.05 ", TW_TYPE_FLOAT, &p.vibrationtimerndm, false},
        {"forbid_Y_vibration", "group='Vibration movement parameters' label='forbid_Y_vibration' ", TW_TYPE_BOOLCPP, &m.forbidyvibration, false},
        {"start_sinus_rndm", "group='Sinusoidal movement parameters' label='start_sinus_rndm' min=0.00 max=6.28 step=0.05 ", TW_TYPE_FLOAT, &m.startsinusrndm, false},
        {"sinus_speed", "group='Sinusoidal movement parameters' label='sinus_speed' min=-10.0 max=10.0 step=0.05 ", TW_TYPE_FLOAT, &p.sinusspeed, false},
        {"sinus_speed_rndm", "group='Sinusoidal movement parameters' label='sinus_speed_rndm' min=0.0 max=10.0 step=0.01 ", TW_TYPE_FLOAT, &m.sinusspeedrndm, false},
        {"sinus_wideness", "group='Sinusoidal movement parameters' label='sinus_wideness' min=-10.0 max=10.0 step=0.001 ", TW_TYPE_FLOAT, &p.sinuswideness, false},
        {"sinus_wideness_rndm", "group='Sinusoidal movement parameters' label='sinus_wideness_rndm' min=0.0 max=10.0 step=0.01 ", TW_TYPE_FLOAT, &m.sinuswidenessrndm, false},
        {"glowy", "group='Color correction parameters' label='glowy' ", TW_TYPE_BOOLCPP, &m.glowy, false},
        {"start_color_correction R", "group='Color correction parameters' label='start_cc R (0.5 = none)' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &m.startcolorcorrection.x, false},
        {"start_color_correction G", "group='Color correction parameters' label='start_cc G (0.5 = none)' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &m.startcolorcorrection.y, false},
        {"start_color_correction B", "group='Color correction parameters' label='start_cc B (0.5 = none)' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &m.startcolorcorrection.z, false},
        {"color_correction_speed R", "group='Color correction parameters' label='cc_speed R' min=-5.0 max=5.0 step=0.01 ", TW_TYPE_FLOAT, &p.colorcorrectionspeed.x, false},
        {"color_correction_speed G", "group='Color correction parameters' label='cc_speed G' min=-5.0 max=5.0 step=0.01 ", TW_TYPE_FLOAT, &p.colorcorrectionspeed.y, false},
        {"color_correction_speed B", "group='Color correction parameters' label='cc_speed B' min=-5.0 max=5.0 step=0.01 ", TW_TYPE_FLOAT, &p.colorcorrectionspeed.z, false},
    });
    // From here on an edit of the index row writes selectedparticlesystem directly. The other rows
    // keep showing the old system until refreshtweakbars sees the difference and rebuilds.
    makeselectable(particlesbar, static_cast<int>(systems.size()));
  }

  if (lightsbar) TwDeleteBar(lightsbar);
  // Null stands for a level without lights, in the same way as for the particles bar.
  lightsbar = nullptr;
  auto& lights = TLightManager::getinstance().lights;
  if (!lights.empty()) {
    // With two lights a selection of 5 becomes 1. The clamp is inside the test for a non-empty
    // list, since an empty one has no valid index to fall back on.
    selectedlight = std::clamp(selectedlight, 0, static_cast<int>(lights.size()) - 1);
    // Also taken after the clamp, so that the comparison in refreshtweakbars settles once the bar
    // is built.
    builtlight = selectedlight;
    // Refers to an element inside the list, unlike the systems, which are reached through
    // pointers. Anything that moves the elements would leave the rows with outdated addresses
    // until the bars are rebuilt.
    TLight& l = lights[static_cast<size_t>(selectedlight)];
    lightsbar = TwNewBar("Lights_Tweakbar");
    // Takes the upper right of the window: 250 wide, 255 from the right edge and 4 from the top.
    // At 1280 by 720 it is placed at 1025 4 and is 360 high, so it ends at 364, exactly where the
    // post-processing bar begins. A change to one of the two layouts has to consider the other.
    TwDefine((" Lights_Tweakbar label='Lights Tool (press <<O>>)' refresh=0.1 position='" + number(w - 255) +
              " 4' size='250 " + number(h / 2) + "' alpha=0 valueswidth=110")
                 .c_str());
    // All four colours and speeds get their rows whatever num_of_colors is, so both arrays need
    // four elements even for a light with one colour. The labels count from 1 and the arrays from
    // 0: speeds[0] is the change from colour 1 to 2, and speeds[3] leads from colour 4 back to 1.
    // The three separators can share one string because they are read-only and have nothing to
    // show.
    addrows(lightsbar, {
        {"save all lights", " label='save all lights' ", TW_TYPE_UNDEF, nullptr, false, savelights},
        {"index ", "group='General' label='index' ", TW_TYPE_INT32, &e.selectedlight, true},
        {"name ", "group='General' label='name' ", TW_TYPE_STDSTRING, &l.name, true},
        {"show_light_spheres", "group='General' label='show_light_spheres' ", TW_TYPE_BOOLCPP, &e.showlightvolumes, false},
        {"start_min_radius", "group='General' label='start_min_radius' min=0 max=50 step=0.01 ", TW_TYPE_FLOAT, &l.minradius, false},
        {"start_max_radius", "group='General' label='start_max_radius' min=0 max=50 step=0.01 ", TW_TYPE_FLOAT, &l.maxradius, false},
        {"current_color_index ", "group='Color' label='current_color_index' ", TW_TYPE_INT32, &l.colorindex, true},
        {"num_of_colors", "group='Color' label='num_of_colors' min=1 max=4 step=1 ", TW_TYPE_INT32, &l.numcolors, false},
        {"color1 R", "group='Color' label='color1 R' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[0].x, false},
        {"color1 G", "group='Color' label='color1 G' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[0].y, false},
        {"color1 B", "group='Color' label='color1 B' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[0].z, false},
        {"speed 1to2", "group='Color' label='speed 1to2' min=0.00 max=5.00 step=0.01 ", TW_TYPE_FLOAT, &l.speeds[0], false},
        {"----", "group='Color' label='----' ", TW_TYPE_STDSTRING, &separator, true},
        {"color2 R", "group='Color' label='color2 R' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[1].x, false},
        {"color2 G", "group='Color' label='color2 G' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[1].y, false},
        {"color2 B", "group='Color' label='color2 B' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[1].z, false},
        {"speed 2to3", "group='Color' label='speed 2to3' min=0.00 max=5.00 step=0.01 ", TW_TYPE_FLOAT, &l.speeds[1], false},
        {"----2", "group='Color' label='----' ", TW_TYPE_STDSTRING, &separator, true},
        {"color3 R", "group='Color' label='color3 R' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[2].x, false},
        {"color3 G", "group='Color' label='color3 G' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[2].y, false},
        {"color3 B", "group='Color' label='color3 B' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[2].z, false},
        {"speed 3to4", "group='Color' label='speed 3to4' min=0.00 max=5.00 step=0.01 ", TW_TYPE_FLOAT, &l.speeds[2], false},
        {"----3", "group='Color' label='----' ", TW_TYPE_STDSTRING, &separator, true},
        {"color4 R", "group='Color' label='color4 R' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[3].x, false},
        {"color4 G", "group='Color' label='color4 G' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[3].y, false},
        {"color4 B", "group='Color' label='color4 B' min=0.00 max=1.00 step=0.01 ", TW_TYPE_FLOAT, &l.colors[3].z, false},
        {"speed 4to1", "group='Color' label='speed 4to1' min=0.00 max=5.00 step=0.01 ", TW_TYPE_FLOAT, &l.speeds[3], false},
        {"vibration_factor", "group='Size' label='vibration_factor' min=0.00 max=5.00 step=0.01 ", TW_TYPE_FLOAT, &l.vibrationfactor, false},
        {"vibration_time", "group='Size' label='vibration_time' min=0.00 max=3.00 step=0.01 ", TW_TYPE_FLOAT, &l.vibrationtime, false},
        {"size_sinus_speed", "group='Size' label='sinus_speed' min=0.00 max=50.00 step=0.1 ", TW_TYPE_FLOAT, &l.sizesinspeed, false},
        {"size_sinus_amplitude", "group='Size' label='sinus_amplitude' min=0.00 max=10.00 step=0.005 ", TW_TYPE_FLOAT, &l.sizesinamplitude, false},
        {"size_sinus_phase", "group='Size' label='sinus_phase' min=0.00 max=6.29 step=0.01 ", TW_TYPE_FLOAT, &l.sinphase, false},
        {"move_sinus_speed X", "group='Movement' label='sinus_speed_X' min=0.00 max=50.00 step=0.1 ", TW_TYPE_FLOAT, &l.movesinspeed.x, false},
        {"move_sinus_speed Y", "group='Movement' label='sinus_speed_Y' min=0.00 max=50.00 step=0.1 ", TW_TYPE_FLOAT, &l.movesinspeed.y, false},
        {"move_sinus_speed Z", "group='Movement' label='sinus_speed_Z' min=0.00 max=50.00 step=0.1 ", TW_TYPE_FLOAT, &l.movesinspeed.z, false},
        {"move_sinus_amplitude X", "group='Movement' label='sinus_amplitude_X' min=0.00 max=50.00 step=0.005 ", TW_TYPE_FLOAT, &l.movesinamplitude.x, false},
        {"move_sinus_amplitude Y", "group='Movement' label='sinus_amplitude_Y' min=0.00 max=50.00 step=0.005 ", TW_TYPE_FLOAT, &l.movesinamplitude.y, false},
        {"move_sinus_amplitude Z", "group='Movement' label='sinus_amplitude_Z' min=0.00 max=50.00 step=0.005 ", TW_TYPE_FLOAT, &l.movesinamplitude.z, false},
    });
    // Lets the user pick any light from 0 to the last one, by the same route as the systems: the
    // edit lands in selectedlight and the next refresh rebuilds the bar.
    makeselectable(lightsbar, static_cast<int>(lights.size()));
  }
  // The library shows a new bar unless told otherwise, so without this step the bars would appear
  // on entering a level. It also keeps them open when a rebuild happens during editing. The text
  // begins with the bar's name, which is how TwDefine knows the bar it applies to, as in
  // Lights_Tweakbar visible=false.
  for (TwBar* bar : {postprobar, particlesbar, lightsbar})
    if (bar) TwDefine((" " + bar->name + (showtweakbars ? " visible=true" : " visible=false")).c_str());
}

void GSEngine::toggletweakbars() {
  // Flipped first because the visibility, the mouse capture and the cursor are all set from the
  // new value. Two calls lead back to the state before, which is what stoptweakbars uses to close
  // open bars.
  showtweakbars = !showtweakbars;
  for (TwBar* bar : {postprobar, particlesbar, lightsbar})
    if (bar) TwDefine((" " + bar->name + (showtweakbars ? " visible=true" : " visible=false")).c_str());
  // The cursor is free and shown over the bars, and held and hidden in play.
  statemanager().input->capture = !showtweakbars;
  // ShowCursor moves a counter by one and returns it, and the cursor shows from 0 upwards.
  // Starting at -3, the first loop steps through -2 and -1 and stops at 0; starting at 2, the
  // second steps through 1 and 0 and stops at -1. Looping makes the outcome independent of how
  // often the cursor was shown or hidden before.
  if (showtweakbars)
    while (ShowCursor(TRUE) < 0) {
    }
  else
    while (ShowCursor(FALSE) >= 0) {
    }
}

// update calls this while the bars show. The library writes a picked index straight into the
// selection without any callback, so the change is found by comparing it with the index the bars
// were built for. If they were built for light 0 and the user picks 2, the two differ,
// createtweakbars binds light 2 and records it, and the next update finds them equal. A change of
// either selection rebuilds all the bars.
void GSEngine::refreshtweakbars() {
  // Another light or system picked in its bar: the bar binds that one's fields.
  if (selectedlight != builtlight || selectedparticlesystem != builtparticlesystem) createtweakbars();
}
