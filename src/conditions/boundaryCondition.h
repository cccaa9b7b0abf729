// A boundary condition: what is prescribed at one or more vertices. Per space
// direction either the position and velocity (Dirichlet) or the force
// (Neumann); for the end rotation either the direction (clamped) or the moment
// (free). Reads every key the conditions share and offers the shared time ramp.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kelva {

class reader;

class boundaryCondition {
public:
    boundaryCondition(reader& r, const std::string& name);
    virtual ~boundaryCondition() = default;
    boundaryCondition(const boundaryCondition&) = delete;
    boundaryCondition& operator=(const boundaryCondition&) = delete;

    // Brings value, rotValue and velocity to time t.
    virtual void evaluate(const double& t) = 0;
    // Position, direction and velocity of the given vertex, dim values each.
    virtual void vertexValues(int vertex, double* r, double* q, double* v);
    // Force then moment of the given vertex, dim values each.
    virtual void vertexForces(int vertex, double* F);
    // A condition takes no positions back from its vertex.
    virtual void setVertexValues(int vertex, const double* r, const double* q, const double* v);
    // Keeps the force the vertex hands back, as the condition's output.
    virtual void setVertexForces(int vertex, const double* F);
    // Called once at start with the listed location (dim values) of the vertex.
    virtual void setCoefficients(const double& t, const double* location);
    // Timed update from outside: values x0, x1, x2 at the times t0, t1, t2.
    virtual void setCoefficients(const double& t0, const double& t1, const double& t2, double* x0, double* x1,
                                 double* x2);
    virtual int inDofs() const { return 3; }
    virtual int outDofs() const { return 3; }
    virtual void getOutputValues(double* out) const;

    const std::string& name() const { return m_name; }
    const int& dim() const { return m_dim; }
    const int& vertex() const { return m_vertex; }
    const std::vector<std::string>& type() const { return m_type; }
    const double& startTime() const { return m_startTime; }
    const double& endTime() const { return m_endTime; }
    const double& rampTime() const { return m_rampTime; }
    const double& dampTime() const { return m_dampTime; }
    const double& staggerTimeFraction() const { return m_staggerTimeFraction; }
    const std::map<int, int>& vertexIndex() const { return m_vertexIndex; }
    const std::vector<int>& translationType() const { return m_translationType; }
    const std::vector<int>& rotationType() const { return m_rotationType; }
    const std::vector<double>& value() const { return m_value; }
    const std::vector<double>& rotValue() const { return m_rotValue; }
    const std::vector<double>& velocity() const { return m_velocity; }
    const std::vector<double>& outputValues() const { return m_outputValues; }

    // Scales values and their rates by the start ramp, holds them from the end
    // time on, and fades them out in the damping phase; e is the time elapsed
    // since startTime.
    void setRampedValues(const double& e, double* values, double* rates) const;

    // The half-sine ramp: rises smoothly from 0 at x = 0 to 1 at x = 1.
    static double rampFactor(double x);
    // Time derivative of the ramp for a ramp of duration T, at x = e / T.
    static double rampRate(double x, double T);

protected:
    // Block of a served vertex in value and velocity; -1 when not served.
    int blockOf(int vertex) const;
    // A list of one or three numbers as three numbers; absent gives three zeros.
    static std::vector<double> readTriple(reader& r, const std::string& key);

    std::string m_name;
    int m_dim = 3;
    int m_vertex = 0;
    std::map<int, int> m_vertexIndex;
    std::vector<std::string> m_type;
    std::vector<int> m_translationType;
    std::vector<int> m_rotationType;
    double m_startTime = 0.0;
    double m_endTime = 1e32;
    double m_rampTime = 0.0;
    double m_dampTime = 1e32;
    double m_staggerTimeFraction = 0.0;
    std::vector<double> m_value;
    std::vector<double> m_rotValue;
    std::vector<double> m_velocity;
    std::vector<double> m_outputValues;

private:
    void readTimes(reader& r);
    void readVertex(reader& r);
    void readType(reader& r);
    void readValues(reader& r);
    void normaliseClampedDirection();
};

}  // namespace kelva
