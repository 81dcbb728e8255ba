// The text of the particles file: per model a "ps_model" line and its
// "particle" line, their attributes in a fixed order, floats in the stream's
// default notation.
#include <utility>
#include <vector>

#include "core/debugprint.h"
#include "core/filereplace.h"
#include "core/xmltext.h"
#include "render/particlemanager.h"

namespace {

using TPairs = std::vector<std::pair<const char*, std::string>>;

// Writes the flags as the words true and false, for the attributes that readmodel asks for with
// getbool.
std::string flag(bool b) { return b ? "true" : "false"; }

// Joins the attributes in list order, so a pair a, 1 and a pair b, 2 give a="1" b="2". Values go
// in unchanged: text that may hold quotes or markup must be escaped by the caller, as filetext
// does for names.
std::string pairs(const TPairs& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    // The space goes before every pair but the first, so none trails.
    if (i) text += " ";
    text += std::string(list[i].first) + "=\"" + list[i].second + "\"";
  }
  return text;
}

}  // namespace

// Builds the whole text in memory and changes nothing. The map keeps models sorted by type, so the
// order of the output does not depend on the order in which they were read or made. With no models
// only the opening and closing particles tags remain.
std::string TParticleManager::filetext() const {
  // Lines end as a text-mode file on the game's original platform writes them.
  const std::string eol = "\r\n";
  std::string text = "<particles>" + eol;
  for (const auto& [type, model] : models) {
    const TParticleModel& m = *model;
    const TParticle& p = m.particle;
    // Each attribute name here must stay the same as the one readmodel asks for; a renamed one
    // would fall back to its default at the next load without a report. The texture is saved by
    // name only, as the pointer means nothing in a file. The tag is left open because the particle
    // element goes inside it, which also makes the reader meet the model first.
    text += "\t<ps_model " +
            pairs({{"type", xmlescaped(m.type)},
                   {"texture_name", xmlescaped(m.texturename)},
                   {"mesh_name", xmlescaped(m.meshname)},
                   {"max_num_particles", std::to_string(m.maxparticles)},
                   {"is_timed", flag(m.timed)},
                   {"is_limited", flag(m.limited)},
                   {"particle_limit", std::to_string(m.particlelimit)},
                   {"max_activity_time", xmlnumber(m.maxactivitytime)},
                   {"forbid_Y_vibration", flag(m.forbidyvibration)},
                   {"start_size", xmlnumber(m.startsize)},
                   {"start_size_rndm", xmlnumber(m.startsizerndm)},
                   {"start_speed_rndm", xmlnumber(m.startspeedrndm)},
                   {"rotation_speed_rndm", xmlnumber(m.rotationspeedrndm)},
                   {"size_speed_rndm", xmlnumber(m.sizespeedrndm)},
                   {"start_angle", xmlnumber(m.startangle)},
                   {"start_angle_rndm", xmlnumber(m.startanglerndm)},
                   {"speed_factor_rndm", xmlnumber(m.speedfactorrndm)},
                   {"start_alpha", xmlnumber(m.startalpha)},
                   {"start_alpha_rndm", xmlnumber(m.startalpharndm)},
                   {"start_point_rndm", xmlnumber(m.startpointrndm)},
                   {"forbid_Y_start_point_rndm", flag(m.forbidystartpoint)},
                   {"start_sinus_rndm", xmlnumber(m.startsinusrndm)},
                   {"sinus_speed_rndm", xmlnumber(m.sinusspeedrndm)},
                   {"sinus_wideness_rndm", xmlnumber(m.sinuswidenessrndm)},
                   {"nframes_horizontal", std::to_string(m.nframeshorizontal)},
                   {"nframes_vertical", std::to_string(m.nframesvertical)},
                   {"time_between_new_particles", xmlnumber(m.timebetween)},
                   {"time_between_new_particles_rndm", xmlnumber(m.timebetweenrndm)},
                   {"start_color_correction", xmlvector(m.startcolorcorrection)},
                   {"glowy", flag(m.glowy)},
                   {"behaviour", xmlescaped(m.behaviour)}}) +
            " >" + eol;
    // These names pair with readparticle in the same way. The template's alpha is not among them,
    // since readparticle takes it from the model's start_alpha. The glowy value is the model's, as
    // a particle has no such field. This element closes itself.
    text += "\t\t<particle " +
            pairs({{"gravity", xmlvector(p.gravity)},
                   {"gravity_speed", xmlvector(p.gravityspeed)},
                   {"speed_factor", xmlnumber(p.speedfactor)},
                   {"acceleration_factor", xmlnumber(p.accelerationfactor)},
                   {"rotation_speed", xmlnumber(p.rotationspeed)},
                   {"alpha_speed", xmlnumber(p.alphaspeed)},
                   {"size_speed", xmlnumber(p.sizespeed)},
                   {"vibration_factor", xmlnumber(p.vibrationfactor)},
                   {"vibration_time", xmlnumber(p.vibrationtime)},
                   {"vibration_time_rndm", xmlnumber(p.vibrationtimerndm)},
                   {"life_time", xmlnumber(p.lifetime)},
                   {"frame_speed", xmlnumber(p.framespeed)},
                   {"sinus_speed", xmlnumber(p.sinusspeed)},
                   {"sinus_wideness", xmlnumber(p.sinuswideness)},
                   {"color_correction_speed", xmlvector(p.colorcorrectionspeed)},
                   {"glowy", flag(m.glowy)},
                   {"particle_softness", xmlnumber(p.softness)},
                   {"alpha_speed1", xmlnumber(p.alphaspeed1)},
                   {"alpha_speed2", xmlnumber(p.alphaspeed2)},
                   {"alpha_speed3", xmlnumber(p.alphaspeed3)},
                   {"alpha_time1", xmlnumber(p.alphatime1)},
                   {"alpha_time2", xmlnumber(p.alphatime2)}}) +
            " />" + eol;
    // Closes the tag opened before the particle line.
    text += "\t</ps_model>" + eol;
  }
  // The last line has no line end.
  return text + "</particles>";
}

// Hands over the complete text in one call, after it has been built. The models stay as they are
// whether or not the write succeeds, so a caller can try again.
bool TParticleManager::save() {
  // Names the same file as PARTICLES_FILE, which load reads; both are relative to the working
  // directory, so a change to one path needs the same change to the other.
  const std::string path = "data\\particles.xml";
  if (replacefile(path, filetext())) return true;
  debugprint("Particles file " + path + " not written\n");
  return false;
}
